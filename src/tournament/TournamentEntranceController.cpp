/*
 * Runs the tournament's icon on the HUD: its countdown and place, the ranking request behind a
 * click, and the animation that plays when points are gained. After createActivityIcon,
 * setActivity must be called, as it binds the nodes, listens for value changes and starts the
 * ticking. A gain passes from onActivityValueChanged through showActivityAnim and flySymbols to
 * handOver, which opens the board or moves the progress bar, and endStep then answers whoever
 * waits. animFlag marks a running animation, rankNetFlag a ranking request and netFlag an end
 * query, so that each runs one at a time. Hiding the icon during an animation, or destroying it,
 * cuts that chain short but still answers the waiting callback.
 */
#include "tournament/TournamentEntranceController.h"

#include <algorithm>
#include <utility>

#include "core/CallOnce.h"
#include "core/EventManager.h"
#include "core/SceneLeaveGuard.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/NodeTweens.h"
#include "engine/ui/ScreenTemplate.h"
#include "events/ActivityManager.h"
#include "events/ActivityParams.h"
#include "events/ActivityType.h"
#include "net/NetErrorCode.h"
#include "net/NetRequestProcessor.h"
#include "net/messages/ActivityMessages.h"
#include "profile/HProfileManager.h"
#include "tournament/TournamentActivity.h"
#include "tournament/TournamentProgressController.h"
#include "ui/HudServices.h"
#include "ui/NoticeController.h"
#include "ui/UIManager.h"
#include "ui/UIPathHelper.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "TournamentEntranceController";
// These durations, like the gaps between symbols, are multiplied by kSpeed wherever they are used,
// so the whole animation is slowed or quickened together.
constexpr double kFlight = 0.5;
constexpr double kLeadGrow = 0.2;
constexpr double kLeadFly = 0.75;
constexpr double kPulse = 0.3;

}  // namespace

TournamentEntranceController* TournamentEntranceController::createActivityIcon(
    const std::string& path) {
    if (path.empty())
        return nullptr;
    UIPathHelper::setUIPath(ClassName, path);
    return UIManager::Instance().OpenUI<TournamentEntranceController>();
}

TournamentActivity* TournamentEntranceController::event() const {
    // The activity is looked up on each call instead of being kept, so no pointer to it can go
    // stale here. Callers have to handle null, which also stands for an activity of another type.
    if (!ActivityManager::HasInstance())
        return nullptr;
    return dynamic_cast<TournamentActivity*>(ActivityManager::Instance().getActivity(activityId));
}

void TournamentEntranceController::setActivity(int32_t id) {
    activityId = id;
    NodeBinder b(node(), loader().PrefabName);
    timeNode = b.Find("Time");
    timeLabel = b.Get<Text>("Time/Label");
    rankLabel = b.Get<Text>("RankLabel");
    iconTransform = b.Find("Icon");
    progressNode = b.Find("ProgressNode");
    // OnDestroy disconnects this listener before it answers the waiting callback.
    _valueChanged =
        EventManager::Instance().AddListener(EventManager::Keys::ActivityValueChanged, this,
                                             &TournamentEntranceController::onActivityValueChanged);
    BindButton(this, &TournamentEntranceController::onClick);
    refreshUI();
}

void TournamentEntranceController::refreshUI() {
    TournamentActivity* e = event();
    if (!e) {
        // Returning here also means that the ticking never starts, so refreshTime will not bring
        // the icon back by itself.
        node().SetActive(false);
        SetIsIconShow(false);
        return;
    }
    refreshRank();
    _timer = StartTicking(this, &TournamentEntranceController::refreshTime, interval);
    if (auto* bar =
            dynamic_cast<TournamentProgressController*>(e->createTournamentProgress(false))) {
        progressController = bar;
        if (Node* place = progressNode.Get())
            bar->node().SetParent(place);
        bar->node().transform().position = {0, 0, 0};
        bar->node().transform().scale = {0.8f, 0.8f, 0.8f};
        bar->setActivityId(activityId, nullptr);
        // The bar is created along with the icon but starts hidden; handOver asks it to play once
        // a gain has landed.
        bar->node().SetActive(false);
    }
}

void TournamentEntranceController::refreshRank() {
    const TournamentActivity* e = event();
    // Places in the record count from zero and -1 means unranked. A record place of 4 is shown as
    // 5, and nowRank is 0 for a player without a place. flySymbols later compares nowRank with the
    // record to see whether the place has changed.
    const int32_t rank = e && e->getActivityData() ? e->getActivityData()->activityRank : -1;
    nowRank = rank + 1;
    Text* label = rankLabel.Get();
    if (!label)
        return;
    // An unranked player has no place to show, so the badge goes rather than stand empty.
    label->node().SetActive(rank >= 0);
    label->text = rank >= 0 ? std::to_string(nowRank) : std::string();
}

void TournamentEntranceController::refreshTime() {
    TournamentActivity* e = event();
    if (!timeLabel || !e)
        return;
    timeLabel->text = e->getLeftTimeInStr();
    const bool open = e->isOpen();
    // Read before the state is overwritten below, since the change from shown to hidden is what
    // matters.
    const bool wasShown = IsIconShow();
    node().SetActive(open);
    SetIsIconShow(open);
    // An icon that goes while its animation runs must still release the input blocks and answer
    // the waiting callback.
    if (wasShown && !open && animFlag)
        activityEndToCallback();
    // The time is up but the record still says open, so the server is asked for the outcome. This
    // runs on every tick, hence the four guards: no query under way, a limited number of them, and
    // a pause after an unanswered one.
    if (open && e->getLeftTime() <= 0 && !netFlag && _endQueries < kEndQueries &&
        Time::time() >= _nextQueryAt)
        sendEndQuery();
}

void TournamentEntranceController::sendEndQuery() {
    netFlag = true;
    // Counted when sent, so the first unanswered query finds _endQueries at 1.
    ++_endQueries;
    auto request = std::make_shared<QKC2SQueryActivityInfo>();
    request->activityId = activityId;
    Handle<TournamentEntranceController> self(this);
    _endProcessor = NetRequestProcessor::Create(
        request,
        [self](const std::string&) {
            if (TournamentEntranceController* icon = self.Get()) {
                icon->_endProcessor.reset();
                icon->endQueryUnanswered();
            }
        },
        "QKS2CQueryActivityInfo",
        [self](const NetManager::S2CPtr& reply) {
            if (TournamentEntranceController* icon = self.Get())
                icon->onEndQuery(reply);
        },
        WaitingOverlay::None, kEndQueryTimeout);
    Log::Info(kTag,
              "the time of event " + std::to_string(activityId) + " is up; asking the server");
    _endProcessor->Process();
}

void TournamentEntranceController::endQueryUnanswered() {
    // Clearing the flag is what allows refreshTime to ask again once the pause is over.
    netFlag = false;
    // The first unanswered query takes pause 0, the second pause 1, and counts past the table keep
    // using its last entry. The lower bound of 0 keeps a negative number out of the conversion to
    // size_t.
    const size_t pause =
        std::min(static_cast<size_t>(std::max(0, _endQueries - 1)), kEndQueryPauses.size() - 1);
    _nextQueryAt = Time::time() + kEndQueryPauses[pause];
}

void TournamentEntranceController::onEndQuery(const NetManager::S2CPtr& base) {
    _endProcessor.reset();
    auto reply = std::dynamic_pointer_cast<QKS2CQueryActivityInfo>(base);
    // netFlag stays set on this path, which is how refreshTime is kept from asking again.
    if (!reply || !reply->Succeed()) {
        Log::Error(kTag, "onEndQuery(): the end query of event " + std::to_string(activityId) +
                             " was refused; no more queries");
        return;
    }
    // A reply that succeeds but carries no record counts as unanswered, so the question is
    // repeated after a pause.
    if (!reply->activityData) {
        endQueryUnanswered();
        return;
    }
    ActivityManager::Instance().updateOneActivity(reply->activityData, true);
    // Looked up after the update, so the claim status is read from the new record. Status 1 starts
    // the final reward at once, while a record already marked claimed (2) does not.
    TournamentActivity* e = event();
    if (e && e->getActivityData() && e->getActivityData()->awardClaimStatus == 1)
        e->showFinalReward(nullptr);
}

void TournamentEntranceController::onClick() {
    if (!CanOpenFromHud() || !SceneLeaveGuard::CanLeaveCurrent())
        return;
    TournamentActivity* e = event();
    if (!e)
        return;
    // Below the minimum there is no ranking to request, so the click goes to the activity instead.
    // With the default minimum of 5, 4 points end here and 5 points open the board.
    if (e->collectCount() < e->getRankMinCollect()) {
        e->onEntranceClicked();
        return;
    }
    openTournamentMain(false, false, nullptr);
}

void TournamentEntranceController::openTournamentMain(bool needRetry, bool boardAnimFlag,
                                                      std::function<void()> callback) {
    // The callback is answered even when nothing is sent; the points animation may be waiting on
    // it and would otherwise never end.
    if (rankNetFlag || !NetManager::HasInstance()) {
        if (callback)
            callback();
        return;
    }
    sendRank(needRetry, boardAnimFlag, std::move(callback), 0);
}

void TournamentEntranceController::sendRank(bool needRetry, bool boardAnimFlag,
                                            std::function<void()> callback, int attempt) {
    rankNetFlag = true;
    // Several paths below call done, and the board receives it too; the wrapper lets the first
    // call through and drops the rest. An empty callback becomes a function that does nothing, so
    // done can be called without a check.
    auto done = callback ? CallOnce(std::move(callback)) : std::function<void()>([] {});
    auto request = std::make_shared<QKC2SGetActivityRank>();
    request->activityId = activityId;
    Handle<TournamentEntranceController> self(this);
    _rankProcessor = NetRequestProcessor::Create(
        request,
        [self, needRetry, boardAnimFlag, done, attempt](const std::string&) {
            TournamentEntranceController* icon = self.Get();
            // No processor means the request was already settled or the icon torn down, so only
            // the waiting callback is answered.
            if (!icon || !icon->_rankProcessor) {
                done();
                return;
            }
            icon->_rankProcessor->Release();
            icon->_rankProcessor.reset();
            // rankNetFlag stays set until the notice runs its callback, so clicks in the meantime
            // send no second request.
            NoticeController::Show("Notice", NetErrorCode::getDescription(-200),
                                   [self, needRetry, boardAnimFlag, done, attempt] {
                                       TournamentEntranceController* open = self.Get();
                                       if (!open) {
                                           done();
                                           return;
                                       }
                                       open->rankNetFlag = false;
                                       // attempt counts from 0: with a limit of 3, attempts 0, 1
                                       // and 2 may be sent before done is called. Only handOver
                                       // asks for retries; a click gets a single attempt.
                                       if (needRetry && attempt + 1 < kRankRetries)
                                           open->sendRank(true, boardAnimFlag, done, attempt + 1);
                                       else
                                           done();
                                   });
        },
        "QKS2CGetActivityRank",
        [self, boardAnimFlag, done](const NetManager::S2CPtr& base) {
            TournamentEntranceController* icon = self.Get();
            if (!icon || !icon->_rankProcessor) {
                done();
                return;
            }
            icon->_rankProcessor.reset();
            auto reply = std::dynamic_pointer_cast<QKS2CGetActivityRank>(base);
            // Unlike a time-out, a refusal is not retried. done runs without waiting for the
            // notice, while rankNetFlag is held until the notice is answered.
            if (!reply || !reply->Succeed()) {
                const std::string text =
                    reply ? reply->showErrorMsg() : NetErrorCode::getDescription(-1);
                // The waiting points animation ends here too: the slot must not stay held.
                NoticeController::Show("Notice", text, [self] {
                    if (TournamentEntranceController* open = self.Get())
                        open->rankNetFlag = false;
                });
                done();
                return;
            }
            icon->rankNetFlag = false;
            TournamentActivity* e = icon->event();
            // Once the board opens it takes over done; when there is no event or no template, done
            // has to be called here.
            if (!e || !e->openTournamentMain(reply->rankInfoList, boardAnimFlag, done))
                done();
            const std::string own =
                HProfileManager::HasInstance() ? HProfileManager::Instance().UserId() : "";
            // The list may hold a newer place than the record, so the player's own entry is copied
            // into the record and the badge redrawn. An empty user id matches nobody.
            for (const ActivityRankInfo& info : reply->rankInfoList)
                if (info.player && !own.empty() && info.player->_id == own) {
                    if (TournamentActivity* ev = icon->event())
                        if (auto& record = ev->activityData())
                            record->activityRank = info.rank;
                    icon->refreshRank();
                    break;
                }
        },
        WaitingOverlay::AtOnce, kRankTimeout);
    _rankProcessor->Process();
}

void TournamentEntranceController::onActivityValueChanged(IEventParam* param) {
    auto* p = dynamic_cast<ActivityParam*>(param);
    // The event is shared by all activities, so changes of other types and other ids are dropped
    // without calling their callback.
    if (!p || !p->activity || p->activity->getActivityType() != ActivityType::TOURNAMENT ||
        p->activity->getActivityId() != activityId)
        return;
    auto* e = dynamic_cast<TournamentActivity*>(p->activity);
    if (!e)
        return;
    showActivityAnim(*e, p->onAnimFinish);
}

void TournamentEntranceController::block() {
    // Each ForbidInteract(true) is counted, so it can be matched by exactly one
    // ForbidInteract(false).
    ++_blocks;
    UIManager::Instance().ForbidInteract(true);
}

void TournamentEntranceController::unblock() {
    // Two paths can end the same animation, and the second finds the count at zero and must not
    // release a block it does not hold.
    if (_blocks <= 0)
        return;
    --_blocks;
    if (UIManager::HasInstance())
        UIManager::Instance().ForbidInteract(false);
}

void TournamentEntranceController::showActivityAnim(TournamentActivity& activity,
                                                    std::function<void()> callback) {
    if (animFlag) {
        // One animation at a time; the newer points are on the record the running one reads.
        activity.clearChangedValue();
        if (callback)
            callback();
        return;
    }
    // The flag and the callback are set before the symbols start, as each later step relies on
    // them.
    animFlag = true;
    activityEndCallback = std::move(callback);
    block();
    flySymbols(activity.getChangedValue());
}

void TournamentEntranceController::flySymbols(int32_t gained) {
    // The count includes the lead symbol, which carries the whole gain as its label. A gain of 3
    // gives three symbols 0.15 apart, a gain above kMaxSymbols is capped, and a gain of 0 or less
    // still sends one so that the chain runs to its end.
    const int32_t symbols = std::clamp(gained, 1, kMaxSymbols);
    const double gap = symbols <= 4 ? 0.15 : 0.05;
    lastSymbolCount = symbols;
    lastSymbolInterval = gap * kSpeed;
    lastSymbolLabel = "+" + std::to_string(gained);
    TournamentActivity* e = event();
    Node* icon = iconTransform ? iconTransform.Get() : &node();
    Node* start = hudServices().slotCoinAnimCenter ? hudServices().slotCoinAnimCenter() : nullptr;
    const Vector3 from = start ? WorldPosition(*start) : WorldPosition(node());
    TemplatePtr fly = e ? e->getFlyIconPrefab() : nullptr;
    Handle<TournamentEntranceController> self(this);
    auto make = [&](bool lead) -> Node* {
        // Without a prefab, plain nodes take the symbols' place, and the timing and the steps that
        // follow stay the same.
        Node* n = fly ? &ScreenTemplate::Instantiate(*fly, icon) : &Node::Create("flyIcon", icon);
        n->transform().position = from;
        n->transform().scale = {0.3f, 0.3f, 0.3f};
        if (lead)
            if (Node* label = n->Find("numLabel"))
                if (Text* text = label->GetComponent<Text>())
                    text->text = lastSymbolLabel;
        return n;
    };
    Handle<Node> lead(make(true));
    if (Node* l = lead.Get())
        DOScale(*l, 1, kLeadGrow * kSpeed);
    // One fewer than symbols, because the lead has already been made.
    for (int32_t i = 0; i + 1 < symbols; ++i) {
        Handle<Node> symbol(make(false));
        if (Node* s = symbol.Get())
            s->SetAsFirstSibling();
        _timers += Timer::Delay(lastSymbolInterval * i, [symbol] {
            if (Node* s = symbol.Get()) {
                DOLocalMove(*s, {0, 0, 0}, kFlight * kSpeed, Ease::InQuart);
                Handle<Node> gone(s);
                // This removal is not kept in _timers, so clearing them in OnDestroy does not
                // cancel it; the handle covers a symbol that is already gone.
                Timer::Post(kFlight * kSpeed, [gone] {
                    if (Node* g = gone.Get())
                        Node::Destroy(*g);
                });
            }
        });
    }
    // For three symbols this is 0.2 + 0.45 + 0.75 = 1.4, times kSpeed.
    const double landed = (kLeadGrow + gap * symbols + kLeadFly) * kSpeed;
    _timers += Timer::Delay(landed, [self, lead] {
        TournamentEntranceController* open = self.Get();
        if (Node* l = lead.Get())
            Node::Destroy(*l);
        if (!open)
            return;
        const TournamentActivity* ev = open->event();
        const int32_t rank = ev && ev->getActivityData() ? ev->getActivityData()->activityRank : -1;
        // nowRank is still the place on the badge, while the record may hold a new one. If they
        // agree the pulse is skipped; a badge of 5 with a record place of 3 (shown as 4) grows,
        // changes its text at the peak and shrinks back before handOver.
        if (open->nowRank == rank + 1) {
            open->handOver();
            return;
        }
        if (Text* label = open->rankLabel.Get())
            DOScale(label->node(), 1.25f, kPulse * kSpeed);
        open->_timers += Timer::Delay(kPulse * kSpeed, [self] {
            TournamentEntranceController* icon = self.Get();
            if (!icon)
                return;
            icon->refreshRank();
            if (Text* label = icon->rankLabel.Get())
                DOScale(label->node(), 1, kPulse * kSpeed);
            icon->_timers += Timer::Delay(kPulse * kSpeed, [self] {
                if (TournamentEntranceController* again = self.Get())
                    again->handOver();
            });
        });
    });
}

void TournamentEntranceController::handOver() {
    // Input is released before the board or the bar takes over, so the player can use the board.
    // animFlag stays set until endStep, which keeps a second animation out.
    unblock();
    TournamentActivity* e = event();
    // The animation was already ended by activityEndToCallback, for example because the icon was
    // hidden while the symbols flew.
    if (!animFlag)
        return;
    Handle<TournamentEntranceController> self(this);
    auto end = [self] {
        if (TournamentEntranceController* icon = self.Get())
            icon->endStep();
    };
    if (!e) {
        endStep();
        return;
    }
    // The first placing opens the board in place of the bar's animation; the bar's rewards are
    // reset only after the board has answered.
    if (e->isFirstInRank()) {
        openTournamentMain(true, true, [self, end] {
            end();
            if (TournamentEntranceController* icon = self.Get())
                if (TournamentProgressController* bar = icon->progressController.Get())
                    bar->resetProgressRewardList(false);
        });
        return;
    }
    const int32_t rank = e->getActivityData() ? e->getActivityData()->activityRank : -1;
    TournamentProgressController* bar = progressController.Get();
    // An unranked player, or an icon without a bar, has nothing more to play, so the animation
    // ends here.
    if (rank < 0 || !bar) {
        endStep();
        return;
    }
    bar->showProgressAnim(end);
}

void TournamentEntranceController::endStep() {
    if (!animFlag)
        return;
    animFlag = false;
    if (TournamentActivity* e = event())
        e->clearChangedValue();
    // The callback is taken out of the field and animFlag cleared before the call, so a callback
    // that starts the next animation finds the icon free and its own callback is not overwritten.
    if (std::function<void()> cb = std::exchange(activityEndCallback, nullptr))
        cb();
}

void TournamentEntranceController::activityEndToCallback() {
    // Unlike endStep, this releases every block still held and runs even when no animation is
    // under way. Timers left from a cut animation then stop at handOver's check of animFlag.
    while (_blocks > 0)
        unblock();
    animFlag = false;
    if (std::function<void()> cb = std::exchange(activityEndCallback, nullptr))
        cb();
}

void TournamentEntranceController::OnDestroy() {
    _valueChanged.Disconnect();
    _timer.Cancel();
    _timers.Clear();
    if (_endProcessor)
        _endProcessor->Release();
    _endProcessor.reset();
    if (_rankProcessor)
        _rankProcessor->Release();
    _rankProcessor.reset();
    // Comes after the listener, the timers and the requests are gone, so nothing the callback sets
    // off can reach this icon through them. The base class is torn down last.
    activityEndToCallback();
    ActivityEntranceBase::OnDestroy();
}

}  // namespace tolvaro
