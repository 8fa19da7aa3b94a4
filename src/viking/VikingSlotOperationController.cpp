/*
 * Runs the viking slot's panel: bet, mission, gift, progress bar and wheel, looking the event up
 * by activityId whenever it is needed. setHelper has to come before init, which fills the labels
 * through the helper and skips them without one. showProgressAnim and onGetRewardIndex each block
 * input while their animation runs and take a callback that lets the caller go on afterwards.
 * Progress that reaches its target leads into openSectionReward, which refreshes the panel once
 * the reward is done; the wheel is turned by Update and ends in payWheel, which credits the coins.
 */
#include "viking/VikingSlotOperationController.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/EventManager.h"
#include "core/LocaleManager.h"
#include "core/Util.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/Widgets.h"
#include "model/GameUtil.h"
#include "model/HSpinResult.h"
#include "profile/HProfileManager.h"
#include "ui/AudioManager.h"
#include "ui/GuideMaskController.h"
#include "ui/GuideStep.h"
#include "ui/GuideUtil.h"
#include "ui/UIGuider.h"
#include "ui/UIManager.h"
#include "viking/VikingQuestActivity.h"
#include "viking/VikingQuestBigWinController.h"
#include "viking/VikingQuestPayTableController.h"
#include "viking/VikingQuestRewardTipController.h"
#include "viking/VikingRewardListController.h"
#include "viking/VikingSceneController.h"
#include "viking/VikingStartUpController.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "VikingSlotOperationController";

// An empty handle is skipped, so callers needn't check each label.
void SetText(const Handle<Text>& label, const std::string& text) {
    if (Text* t = label.Get())
        t->text = text;
}

}  // namespace

// Each event captures a Handle and tests it, because the helper may still fire after this
// controller has gone.
void VikingSlotOperationController::setHelper(VikingSlotOperationHelper& helper) {
    _helper = &helper;
    Handle<VikingSlotOperationController> self(this);
    helper.addBetEvent = [self] {
        if (self)
            self->onAddBet();
    };
    helper.minusBetEvent = [self] {
        if (self)
            self->onMinusBet();
    };
    helper.clickInfoEvent = [self] {
        if (self)
            self->onClickInfo();
    };
    helper.clickRewardListEvent = [self] {
        if (self)
            self->onClickRewardList();
    };
}

VikingQuestActivity* VikingSlotOperationController::activity() const {
    return VikingQuestActivity::getVikingQuestActivity(activityId);
}

// Counts this panel's own ForbidInteract(true) calls so that OnDestroy can give back exactly as
// many. A release without a matching block does nothing, which keeps it from lifting a block set
// elsewhere. The count drops even when the UIManager is already gone, so the loop in OnDestroy
// still ends.
void VikingSlotOperationController::block(bool on) {
    if (on) {
        ++_blocks;
        UIManager::Instance().ForbidInteract(true);
    } else if (_blocks > 0) {
        --_blocks;
        if (UIManager::HasInstance())
            UIManager::Instance().ForbidInteract(false);
    }
}

void VikingSlotOperationController::init(int32_t id, VikingSceneController* sceneController) {
    activityId = id;
    controller = sceneController;
    VikingSlotOperationHelper* h = _helper.Get();
    VikingQuestActivity* event = activity();
    if (h)
        SetText(h->tipsLabel, LocaleManager::L("pirate_quest_your_mission"));
    Handle<VikingSlotOperationController> self(this);
    wheel.onTick = [] { AudioManager::Instance().playSound("wheel_roll"); };
    wheel.onStopped = [] { AudioManager::Instance().playSound("wheel_getReward"); };
    // Passing false records _maxBet without announcing a higher bet, since entering the scene is
    // no level-up.
    refreshSlotsUI(false);
    const QuestItem* quest = event ? event->getCurrentQuestItem() : nullptr;
    const int64_t value =
        event && event->getActivityData() ? event->getActivityData()->questParam : 0;
    refreshProgress(value, quest ? quest->questParam : 0);
    // A quest that had already reached its target before the scene opened offers its reward right
    // away. quest is non-null only when event is, so event needs no check here.
    if (quest && !event->isChainDone() && value >= quest->questParam)
        openSectionReward(nullptr);
    const std::vector<int32_t>* rates = event ? event->getTurnTableMultipleList() : nullptr;
    if (h)
        for (int i = 0; i < VikingTurntable::gridCount; ++i)
            SetText(h->payoutLabelList[static_cast<size_t>(i)], SegmentLabel(rates, i));
    // Brings the wheel model and the node to the same resting angle before the first spin.
    setTurntableAngle(VikingTurntable::originOffset);
    _musicId = AudioManager::Instance().playMusic("bgm_viking", {.loop = true});
}

// Segments and rates are ordered differently: resultArr turns a segment into an index in the rate
// list. Rates are in hundredths, as in payWheel, so 500 reads "x5", and the integer division makes
// 250 read "x2". A segment or entry out of range gives an empty label.
std::string VikingSlotOperationController::SegmentLabel(const std::vector<int32_t>* rates,
                                                        int segment) {
    if (segment < 0 || segment >= VikingTurntable::gridCount)
        return {};
    const size_t entry = static_cast<size_t>(VikingTurntable::resultArr[size_t(segment)]);
    if (!rates || entry >= rates->size())
        return {};
    return "x" + std::to_string((*rates)[entry] / 100);
}

// Rounds down to a whole percent from 0 to 100: 2 of 3 gives 66, and 90 of 60 is cut to 100. A
// target of zero or less can't be divided by, so it counts as full for a positive value and as
// empty otherwise.
int VikingSlotOperationController::PercentOf(int64_t value, int64_t maxValue) {
    if (maxValue <= 0)
        return value > 0 ? 100 : 0;
    const float percent = static_cast<float>(value) / static_cast<float>(maxValue) * 100.0f;
    return std::clamp(static_cast<int>(std::floor(percent)), 0, 100);
}

void VikingSlotOperationController::refreshSlotsUI(bool levelUp) {
    // Must be read before refreshBet overwrites _maxBet.
    const int64_t oldMax = levelUp ? _maxBet : 0;
    refreshBet();
    refreshMission();
    refreshGift();
    VikingSlotOperationHelper* h = _helper.Get();
    // Announces a higher bet only if the top of the ladder rose: from 1000 to 2000 it pops up,
    // from 1000 to 1000 it doesn't. An old maximum of 0, meaning no level-up or no ladder seen
    // yet, shows nothing.
    if (oldMax > 0 && oldMax < _maxBet && h && h->btnAddBet)
        VikingHighBetController::createAndPopup(WorldPosition(h->btnAddBet->node()),
                                                kHighBetHeightOffset, kHighBetCloseTime);
}

void VikingSlotOperationController::refreshBet() {
    VikingQuestActivity* event = activity();
    const std::vector<int64_t>* ladder = event ? event->getBetList() : nullptr;
    if (!event || !ladder || ladder->empty())
        return;
    int64_t current = event->getCurrentBet();
    auto it = std::find(ladder->begin(), ladder->end(), current);
    // A bet that is no longer on the ladder becomes the first one and is written back, so that the
    // event plays with the bet the label shows.
    if (it == ladder->end()) {
        current = ladder->front();
        event->setCurrentBet(current);
        it = ladder->begin();
    }
    // The last entry is taken as the highest bet and the first as the lowest, so the ladder has to
    // be in ascending order.
    _maxBet = ladder->back();
    VikingSlotOperationHelper* h = _helper.Get();
    if (!h)
        return;
    SetText(h->betLabel, Util::toThreeParts(current));
    // With a single bet on the ladder both are true and both buttons are disabled. A button whose
    // sprite isn't found keeps its current image.
    const bool top = current == ladder->back();
    const bool bottom = current == ladder->front();
    const std::string& name = event->getActivityName();
    if (Button* add = h->btnAddBet.Get()) {
        add->interactable = !top;
        if (auto* image = add->node().GetComponent<Image>())
            if (auto sprite = event->getSpriteByName(name + (top ? "_btn_add2" : "_btn_add")))
                image->sprite = *sprite;
    }
    if (Button* minus = h->btnMinusBet.Get()) {
        minus->interactable = !bottom;
        if (auto* image = minus->node().GetComponent<Image>())
            if (auto sprite =
                    event->getSpriteByName(name + (bottom ? "_btn_minus2" : "_btn_minus")))
                image->sprite = *sprite;
    }
}

void VikingSlotOperationController::refreshMission() {
    VikingQuestActivity* event = activity();
    const QuestItem* quest = event ? event->getCurrentQuestItem() : nullptr;
    VikingSlotOperationHelper* h = _helper.Get();
    // Without a current quest the label keeps its last text.
    if (!quest || !h)
        return;
    // Spin counts are written out in full, while coin targets go through Util::formatNumber.
    switch (quest->questType) {
        case QuestType::SPIN_TIMES:
            SetText(h->missionLabel, LocaleManager::LFormat("pirate_quest_mission_0",
                                                            std::to_string(quest->questParam)));
            break;
        case QuestType::WIN_COINS:
            SetText(h->missionLabel, LocaleManager::LFormat("pirate_quest_mission_1",
                                                            Util::formatNumber(quest->questParam)));
            break;
        case QuestType::WIN_COINS_IN_BONUS_WHEEL:
            SetText(h->missionLabel, LocaleManager::LFormat("pirate_quest_mission_2",
                                                            Util::formatNumber(quest->questParam)));
            break;
    }
}

void VikingSlotOperationController::refreshGift() {
    VikingQuestActivity* event = activity();
    VikingSlotOperationHelper* h = _helper.Get();
    if (!event || !h || !event->getActivityData())
        return;
    // Once the chain is done there is no gift left to show, so the mission node is hidden and the
    // rest stays as it was.
    if (event->isChainDone()) {
        if (Node* mission = h->missionNode.Get())
            mission->SetActive(false);
        return;
    }
    const int32_t index = event->getActivityData()->questIndex;
    Image* gift = h->giftIcon.Get();
    if (!gift)
        return;
    gift->node().SetActive(true);
    gift->sprite = "reward_icon_giftbox" + std::to_string(VikingQuestActivity::getGiftBoxId(index));
    const QuestItem* quest = event->getCurrentQuestItem();
    const bool card =
        quest && std::any_of(quest->rewardList.begin(), quest->rewardList.end(),
                             [](const Item& i) { return i.itemType == ItemType::RandomCard; });
    // The badge is created once, for the first quest that offers a random card, and afterwards
    // only switched on or off. As a child of the gift icon it disappears along with it.
    if (card && !goldenCard) {
        Node& badge = Node::Create("golden_card", &gift->node());
        auto& image = badge.AddComponent<Image>();
        // If the event has no such sprite, the sprite name itself is used.
        image.sprite = event->getSpriteByName(event->getActivityName() + "_golden_card")
                           .value_or(event->getActivityName() + "_golden_card");
        badge.transform().position = {-20, -10, 0};
        goldenCard = &badge;
    }
    if (Node* badge = goldenCard.Get())
        badge->SetActive(card);
}

// Stores the value even without a helper, because showProgressAnim starts its next run from it.
// With updateProgress false only the label changes and the bar stays put. The bar is filled from
// the rounded percent, so it agrees with the label.
void VikingSlotOperationController::refreshProgress(int64_t value, int64_t maxValue,
                                                    bool updateProgress) {
    _progressValue = value;
    _progressMaxValue = maxValue;
    const int percent = PercentOf(value, maxValue);
    VikingSlotOperationHelper* h = _helper.Get();
    if (!h)
        return;
    SetText(h->spinProgressLabel, std::to_string(percent) + "%");
    if (updateProgress)
        if (Image* bar = h->spinProgress.Get())
            bar->fillAmount = static_cast<float>(percent) / 100.0f;
}

void VikingSlotOperationController::onChangeBet(int direction) {
    VikingSceneController* scene = controller.Get();
    if (scene && !scene->canChangeBet())
        return;
    VikingQuestActivity* event = activity();
    const std::vector<int64_t>* ladder = event ? event->getBetList() : nullptr;
    if (!ladder || ladder->empty())
        return;
    const auto it = std::find(ladder->begin(), ladder->end(), event->getCurrentBet());
    // A bet off the ladder has no neighbour to step to, so this tap only repairs it through
    // refreshBet.
    if (it == ladder->end()) {
        refreshBet();
        return;
    }
    // The iterator difference is signed, so stepping down from index 0 gives -1 and is turned away
    // below instead of wrapping round. On a ladder of four, +1 from index 3 gives 4 and is ignored
    // as well.
    const auto pos = (it - ladder->begin()) + direction;
    if (pos < 0 || pos >= static_cast<int64_t>(ladder->size()))
        return;
    event->setCurrentBet((*ladder)[static_cast<size_t>(pos)]);
    refreshBet();
    AudioManager::Instance().playSound("change_bet");
}

void VikingSlotOperationController::onClickInfo() {
    VikingSceneController* scene = controller.Get();
    VikingQuestActivity* event = activity();
    // Asking the scene also stops automatic spinning, so a tap can have an effect even when
    // nothing opens.
    if (event && (!scene || scene->canLeaveScene()))
        VikingQuestPayTableController::createAndPopup(event->getPayTableTemplate(), nullptr);
}

void VikingSlotOperationController::onClickRewardList() {
    VikingSceneController* scene = controller.Get();
    VikingQuestActivity* event = activity();
    if (event && (!scene || scene->canLeaveScene()))
        VikingRewardListController::createAndPopup(event->getRewardListTemplate(), activityId,
                                                   nullptr);
}

// Opens the reward popup from the gift icon's place and hides the icon meanwhile, so that the gift
// isn't seen twice. Without an event, after runs at once and the caller's chain goes on.
void VikingSlotOperationController::openSectionReward(std::function<void()> after) {
    VikingQuestActivity* event = activity();
    VikingSlotOperationHelper* h = _helper.Get();
    Vector3 from{};
    if (h && h->giftIcon) {
        from = WorldPosition(h->giftIcon->node());
        h->giftIcon->node().SetActive(false);
    }
    if (!event) {
        if (after)
            after();
        return;
    }
    Handle<VikingSlotOperationController> self(this);
    event->showRewardPopup(
        [self, after](bool failed) {
            if (auto* panel = self.Get()) {
                VikingQuestActivity* e = panel->activity();
                // After a successful claim the bar restarts at 0 against the next quest's target.
                // After a failure the progress stays and the gift icon comes back, since the
                // reward is still there to claim.
                if (!failed && e) {
                    const QuestItem* next = e->getCurrentQuestItem();
                    panel->refreshProgress(0, next ? next->questParam : 0);
                } else if (VikingSlotOperationHelper* helper = panel->_helper.Get()) {
                    if (Image* gift = helper->giftIcon.Get())
                        gift->node().SetActive(true);
                }
                // Only a successful claim counts as a level-up, which allows the higher bet to be
                // announced.
                panel->refreshSlotsUI(!failed);
            }
            // Runs even if the panel has gone, because the caller is waiting for it.
            if (after)
                after();
        },
        from);
}

// Moves the bar from the last value shown to the event's current one, then either goes on or opens
// the reward. With no quest, no data, a finished chain or no new progress, the callback runs at
// once and input is never blocked.
void VikingSlotOperationController::showProgressAnim(std::function<void()> callback) {
    VikingQuestActivity* event = activity();
    const QuestItem* quest = event ? event->getCurrentQuestItem() : nullptr;
    if (!event || !quest || !event->getActivityData() || event->isChainDone()) {
        if (callback)
            callback();
        return;
    }
    const int64_t now = event->getActivityData()->questParam;
    const int64_t target = quest->questParam;
    if (_progressValue >= now) {
        if (callback)
            callback();
        return;
    }
    block(true);
    _progressRunning = true;
    // Both ends are measured against the same target: going from 30 to 45 of 60 runs from 50 to 75
    // percent.
    const int end = PercentOf(now, target);
    const int start = PercentOf(_progressValue, target);
    const double duration = GameUtil::getDiffPercentTime(end / 100.0f, start / 100.0f);
    Handle<VikingSlotOperationController> self(this);
    auto finish = [self, now, target, callback] {
        auto* panel = self.Get();
        if (!panel) {
            if (callback)
                callback();
            return;
        }
        panel->_progressRunning = false;
        // The tween moves only the label and the bar, so the real value is stored here; otherwise
        // the next animation would start from the old one. Input is released right after, because
        // the reward popup needs taps.
        panel->refreshProgress(now, target);
        panel->block(false);
        // Short of the target the caller goes on now. Otherwise its callback travels with the
        // reward popup and runs when that is done.
        if (now < target) {
            if (callback)
                callback();
            return;
        }
        if (VikingSceneController* scene = panel->controller.Get())
            scene->canLeaveScene();  // stops automatic spinning before the reward shows
        panel->openSectionReward(callback);
    };
    _progressTween = Tween::To(
        this, start, end, duration,
        [self](double v) {
            auto* panel = self.Get();
            VikingSlotOperationHelper* h = panel ? panel->_helper.Get() : nullptr;
            if (!h)
                return;
            SetText(h->spinProgressLabel, std::to_string(static_cast<int>(v)) + "%");
            if (Image* bar = h->spinProgress.Get())
                bar->fillAmount = static_cast<float>(v / 100.0);
        },
        Ease::Linear, finish, [self] { return static_cast<bool>(self); });
}

// Bet, rate and callback wait in members until the wheel stops and payWheel uses them up, so there
// is room for only one spin at a time.
void VikingSlotOperationController::onGetRewardIndex(int32_t rewardIndex, int64_t wheelBet,
                                                     int32_t rate, std::function<void()> callback) {
    bet = wheelBet;
    winRate = rate;
    wheelAnimCallback = std::move(callback);
    block(true);
    // An entry that no segment shows is only logged. The wheel is started anyway, and payWheel
    // works from the rate and not from where the wheel stands, so the win is still paid.
    if (!VikingTurntable::SegmentOf(rewardIndex))
        Log::Error(kTag, "onGetRewardIndex(): no segment shows entry " +
                             std::to_string(rewardIndex) + "; the wheel stops where it stands");
    Handle<VikingSlotOperationController> self(this);
    wheel.Start(rewardIndex, [self](bool onSegment) {
        if (auto* panel = self.Get())
            panel->payWheel(onSegment);
    });
}

void VikingSlotOperationController::payWheel(bool) {
    // Multiplies before dividing, to keep the fraction of the rate: a bet of 2000 at 250 pays
    // 5000, whereas 250 / 100 taken first would leave 4000.
    const int64_t win = bet * winRate / 100;
    // Big starts at a rate of 1000, ten times the bet.
    const bool big = winRate > 999;
    SpinResultEventParam p;
    p.SpinResultText = Util::toThreeParts(win);
    p.coinValue = win;
    p.coinBoomValue = big ? 1 : 0;
    // p lives on this stack frame, so a listener must copy what it needs and not keep the pointer.
    EventManager::Instance().TriggerEvent(EventManager::Keys::ShowQuestSpinResult, &p);
    HProfileManager::Instance().AddCoins(win, "");
    // The pending spin is cleared before next can run, so a callback that starts another wheel
    // doesn't have its new values wiped.
    std::function<void()> next = std::move(wheelAnimCallback);
    wheelAnimCallback = nullptr;
    bet = 0;
    winRate = 0;
    block(false);
    VikingQuestActivity* event = activity();
    // The big win popup takes over next. If it can't be created, next runs directly below, so the
    // caller is never left waiting.
    if (big && event &&
        VikingQuestBigWinController::createAndPopup(event->getBigWinTemplate(), next))
        return;
    if (big) {
        if (next)
            next();
        return;
    }
    // The lambda captures no panel, only next. OnDestroy cancels the timer, and next is then
    // dropped.
    _wheelTimer = Timer::Delay(kWheelAfterPaySeconds, [next] {
        if (next)
            next();
    });
}

void VikingSlotOperationController::SetSpinResult(const std::string& text) {
    if (VikingSlotOperationHelper* h = _helper.Get())
        SetText(h->resultLabel, text);
}

void VikingSlotOperationController::resetTurntable() {
    wheel.Regress();
}

void VikingSlotOperationController::setTurntableAngle(float angle) {
    wheel.SetAngle(angle);
    // The node turns the opposite way to the model: an angle of 15 becomes a z rotation of -15.
    // Update uses the same sign, and the two must stay alike or the wheel would jump when a spin
    // starts.
    if (VikingSlotOperationHelper* h = _helper.Get())
        if (Node* t = h->turntable.Get())
            t->transform().rotation.z = -angle;
}

void VikingSlotOperationController::Update() {
    // At rest the node simply keeps the last angle written.
    if (!wheel.animating())
        return;
    wheel.Tick(static_cast<float>(Time::deltaTime()));
    if (VikingSlotOperationHelper* h = _helper.Get())
        if (Node* t = h->turntable.Get())
            t->transform().rotation.z = -wheel.angle();
}

// A first visit goes through the guide, whose last step leads to startUpCheck; later visits go
// there directly.
void VikingSlotOperationController::checkEnter() {
    if (GuideUtil::IsGuideFinished(GuideStep::VikingMission)) {
        startUpCheck();
        return;
    }
    ShowGuideStep(1);
}

void VikingSlotOperationController::startUpCheck() {
    VikingQuestActivity* event = activity();
    // Any value other than 1 counts as the free items still being unclaimed.
    if (event && event->getActivityData() && event->getActivityData()->freeItemsClaimed != 1)
        VikingStartUpController::createAndPopup(event);
}

// Shows one step of the guide and passes a callback that leads to the next. Steps 1 to 3 point at
// the bet and the tips; step 4 follows the reward list and points at the scene's info button.
void VikingSlotOperationController::ShowGuideStep(int step) {
    VikingSlotOperationHelper* h = _helper.Get();
    Handle<VikingSlotOperationController> self(this);
    UIGuider& guider = UIGuider::Instance();
    using Mask = GuideMaskController::MaskType;
    // A missing node gives the default point, so the step still shows and the chain isn't cut.
    auto at = [](Node* n) {
        const Vector3 p = n ? WorldPosition(*n) : Vector3{};
        return Vector2{p.x, p.y};
    };
    Node* bet = h && h->betLabel ? &h->betLabel->node() : nullptr;
    Node* tips = h && h->tipsLabel ? &h->tipsLabel->node() : nullptr;
    switch (step) {
        case 1: {
            const Vector2 p = at(bet);
            guider.GuideWithTip(
                p, {2.7f, 0.5f}, {p.x, p.y + 1.2f, 0}, LocaleManager::L("pirate_quest_guide_1"),
                true, false, {200, 0},
                [self] {
                    if (self)
                        self->ShowGuideStep(2);
                },
                false, Mask::RectHole, 0.7f);
            break;
        }
        case 2: {
            const Vector2 p = at(tips);
            guider.GuideWithTip(
                p, {6, 1.2f}, {p.x, p.y + 1.5f, 0}, LocaleManager::L("pirate_quest_guide_2"), true,
                false, {200, 0},
                [self] {
                    if (self)
                        self->ShowGuideStep(3);
                },
                false, Mask::RectHole, 0.7f);
            break;
        }
        case 3: {
            const Vector2 p = at(tips);
            guider.GuideWithTip(
                p, {6, 1.5f}, {p.x, p.y + 1.7f, 0}, LocaleManager::L("pirate_quest_guide_3"), false,
                true, {250, 35},
                [self] {
                    // Marked as finished before the reward list opens, so leaving from here on
                    // doesn't replay the guide at the next entry.
                    GuideUtil::SetGuideFinished(GuideStep::VikingMission);
                    UIGuider::Instance().Hide();
                    auto* panel = self.Get();
                    VikingQuestActivity* e = panel ? panel->activity() : nullptr;
                    if (!e)
                        return;
                    VikingRewardListController::createAndPopup(e->getRewardListTemplate(),
                                                               e->getActivityId(), [self] {
                                                                   if (self)
                                                                       self->ShowGuideStep(4);
                                                               });
                },
                false, Mask::RectHole, 0.7f);
            break;
        }
        case 4: {
            VikingSceneController* scene = controller.Get();
            Node* info = scene ? scene->infoButton() : nullptr;
            const Vector2 p = at(info);
            // The tip takes only its height from the button; its x stays 0.
            guider.GuideWithTip(
                p, {1, 1}, {0, p.y + 1.5f, 0}, LocaleManager::L("pirate_quest_guide_5"), false,
                true, {0, 0},
                [self] {
                    GuideUtil::SetGuideFinished(GuideStep::VikingInfo);
                    UIGuider::Instance().Hide();
                    auto* panel = self.Get();
                    VikingQuestActivity* e = panel ? panel->activity() : nullptr;
                    if (!e)
                        return;
                    // The start-up popup waits for the pay table's callback, so the two don't open
                    // together.
                    VikingQuestPayTableController::createAndPopup(e->getPayTableTemplate(), [self] {
                        if (self)
                            self->startUpCheck();
                    });
                },
                false, Mask::CircleHole, 0.7f);
            break;
        }
        default:
            break;
    }
}

void VikingSlotOperationController::OnDestroy() {
    _progressTween.Kill();
    _wheelTimer.Cancel();
    // A panel destroyed in the middle of an animation still holds its blocks; without this loop
    // input would stay forbidden after it has gone.
    while (_blocks > 0)
        block(false);
    // A negative id means there is no music to stop.
    if (_musicId >= 0 && AudioManager::HasInstance())
        AudioManager::Instance().stopAudio(_musicId);
}

void VikingSlotOperationController::Release() {
    Node::Destroy(*this);
}

}  // namespace tolvaro
