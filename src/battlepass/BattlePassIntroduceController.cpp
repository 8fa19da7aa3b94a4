/*
 * Builds the battle pass screen, replays progress gained since it was last recorded, and passes
 * claims and purchases on to the event. Open lays out the template, refreshUI fills it with the
 * current state, and setLastStatus rewinds it to the earlier count when a gain is to be shown.
 * checkProgress then starts progressAnim, which calls itself once per stage until it reaches the
 * current one. The steps share the row list, indexed by stage, and two records of held touch
 * blocks. Delayed steps go through after(), and runCallback is the one place that stops them,
 * returns the blocks and informs the opener.
 */
#include "battlepass/BattlePassIntroduceController.h"

#include <algorithm>
#include <utility>

#include "battlepass/BattlePassActivity.h"
#include "battlepass/BattlePassBuyController.h"
#include "battlepass/BattlePassCells.h"
#include "battlepass/BattlePassDesController.h"
#include "battlepass/BattlePassInfoController.h"
#include "battlepass/BattlePassTextTipController.h"
#include "battlepass/BattlePassUiParts.h"
#include "core/DeviceHelper.h"
#include "core/EventManager.h"
#include "core/LocaleManager.h"
#include "core/LogManager.h"
#include "data/ResManager.h"
#include "engine/Log.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "events/ActivityManager.h"
#include "ui/AudioManager.h"
#include "ui/NoticeController.h"
#include "ui/UIManager.h"
#include "ui/UIPathHelper.h"

namespace tolvaro {

using namespace battlepass;

namespace {

constexpr const char* kTag = "BattlePassIntroduceController";
constexpr const char* kContent = "ScrollView/Content";

std::string Fraction(int64_t a, int64_t b) {
    return std::to_string(a) + "/" + std::to_string(b);
}

}  // namespace

// Each row takes its height plus a 1 unit gap, and 20 units are left over at the bottom. With 30
// rows in a view 800 high this is 120 + 30 * 203 - 800 + 20 = 5430.
float BattlePassScroll::maxOffset(int32_t rows, float viewHeight) {
    return static_cast<float>(titleCellHeight + rows * (rewardCellHeight + 1)) - viewHeight + 20;
}

// Puts the middle of the stage's row at the middle of the view, but never scrolls past the largest
// offset. Stage 5 in a view 800 high has its centre at 101 + 120 + 1010 + 5 + 1 = 1237, so the
// offset is 837.
float BattlePassScroll::offsetFor(int32_t stage, int32_t maxStage, int32_t rows, float viewHeight) {
    const float max = maxOffset(rows, viewHeight);
    // Stages past the last one have no row of their own; the extra distance brings the bonus row
    // below the list into view.
    if (stage > maxStage)
        return max + kBonusExtra;
    const float half = viewHeight * 0.5f;
    // Stages 0 and 1 take the view's own middle as centre, which makes the difference below 0 and
    // keeps the list at its top.
    const float centre = stage < 2 ? half
                                   : rewardCellHeight * 0.5f + titleCellHeight +
                                         static_cast<float>(stage) * rewardCellHeight +
                                         static_cast<float>(stage) + 1;
    return std::min(centre - half, max);
}

// The order of the Args entries is a contract with Open, which reads them back by index and type.
// The path is registered under ClassName before the popup is opened.
BattlePassIntroduceController* BattlePassIntroduceController::createAndPopup(
    const std::string& path, int32_t activityId, std::function<void()> callback, bool anim) {
    if (path.empty())
        return nullptr;
    UIPathHelper::setUIPath(ClassName, path);
    return UIManager::Instance().OpenPopup<BattlePassIntroduceController>(
        Args{activityId, std::move(callback), anim});
}

// Looks the event up anew on each call instead of keeping a pointer, because it can go away while
// the screen is open. The result is null when the manager is gone or the id belongs to another
// kind of event, so callers test it each time.
BattlePassActivity* BattlePassIntroduceController::Activity() const {
    if (!ActivityManager::HasInstance())
        return nullptr;
    return dynamic_cast<BattlePassActivity*>(ActivityManager::Instance().getActivity(_activityId));
}

void BattlePassIntroduceController::Open(const Args& args) {
    UIPopupBase::Open(args);
    _activityId = ArgAt<int32_t>(args, 0).value_or(0);
    _callback = ArgAt<std::function<void()>>(args, 1).value_or(nullptr);
    _showAnimFlag = ArgAt<bool>(args, 2).value_or(false);
    BattlePassActivity* activity = Activity();
    // Without the event there is nothing to fill in, so the screen closes before any button or
    // listener is bound. _callback is already stored by then and still runs on destruction.
    if (!activity) {
        Log::Error(kTag, "Open(): battle pass " + std::to_string(_activityId) + " is not known");
        delayClose();
        return;
    }
    const auto bind = [&](const char* path, void (BattlePassIntroduceController::*fn)()) {
        OnPress(node(), path, OwnerClick(this, fn));
    };
    bind("ActiveButton", &BattlePassIntroduceController::onActive);
    bind("CloseButton", &BattlePassIntroduceController::onClose);
    bind("InfoButton", &BattlePassIntroduceController::onClickInfo);
    bind("DesButton", &BattlePassIntroduceController::onClickDes);
    _passListener =
        EventManager::Instance().AddListener(EventManager::Keys::RefreshBattlePassRedDot, this,
                                             &BattlePassIntroduceController::onRefreshPass);
    // Remembered before any animation runs: flyRewardAnim starts its flight here, and progressAnim
    // puts the spin node back here afterwards.
    if (Node* spin = node().Find("Header/Spin"))
        spinNodeOriginPos = spin->transform().position;
    SetText(node(), "TextLabel1", LocaleManager::L("battlepass_free"));
    SetText(node(), "TextLabel2", LocaleManager::L("battlepass_pass"));
    SetText(node(), "TextLabel3", LocaleManager::L("battlepass_activate"));
    DeviceHelper& device = DeviceHelper::Instance();
    const float h = device.getUIScreenSize().y;
    if (device.IsPad()) {
        if (Node* content = node().Find("ContentNode"))
            content->transform().position.y += 80;
        if (Node* title = node().Find("TitleBack"))
            title->transform().size.x = 900;
        // The view height follows from the screen height: at 1136 units a pad gets (1136 - 366.52)
        // / 0.77, about 999, and other devices get 660. It must be set before refreshUI, whose
        // scroll offset depends on it.
        _scrollViewRectHeight = (h - 366.52f) / 0.77f;
    } else {
        _scrollViewRectHeight = h - 476;
    }
    if (Node* view = node().Find("ScrollView"))
        view->transform().size = {640, _scrollViewRectHeight};
    // The order matters: refreshUI creates the rows in their current state, and setLastStatus then
    // turns some of them back. setLastStatus also clears _showAnimFlag when nothing was gained, so
    // the flag is tested only after it.
    refreshUI();
    setLastStatus();
    if (_showAnimFlag)
        after(0.3, [this] { checkProgress(); });
    LogManager::logActivityShow(activity->getActivityName());
}

// Runs fn later, provided the screen still exists, which is why the functions given to it may
// capture a plain this. The timer is kept in _anim, so runCallback can cancel whatever is still
// waiting.
void BattlePassIntroduceController::after(double seconds, std::function<void()> fn) {
    Handle<BattlePassIntroduceController> self(this);
    _anim += Timer::Delay(seconds, [self, fn] {
        if (self)
            fn();
    });
}

void BattlePassIntroduceController::refreshTime() {
    if (BattlePassActivity* activity = Activity())
        SetText(node(), "TimeLabel",
                LocaleManager::LFormat("goldentrade_ends_in", activity->getLeftTimeInStr()));
}

void BattlePassIntroduceController::refreshUI() {
    BattlePassActivity* activity = Activity();
    if (!activity)
        return;
    Handle<BattlePassIntroduceController> self(this);
    // The first repeat comes only after a full interval, so refreshTime is also called directly
    // below to fill the label at once.
    _timer = Timer::Repeat(interval, [self] {
        if (self)
            self->refreshTime();
    });
    refreshTime();
    Node* content = node().Find(kContent);
    TemplatePtr rowTemplate =
        ResManager::Instance().LoadActivityPrefab(activity->getActivityName(), "RewardCell");
    if (!content || !rowTemplate)
        Log::Error(kTag, "refreshUI(): the template has no " + std::string(kContent) +
                             " or the event has no RewardCell");
    const int32_t rows = static_cast<int32_t>(activity->getCollectCountList().size());
    // Row i stands for stage i and is stored at index i; claims and the progress chain find rows
    // by that index. If the container or the template is missing the list stays empty, and the
    // header is still filled.
    for (int32_t i = 0; content && rowTemplate && i < rows; ++i) {
        Node& row = ScreenTemplate::Instantiate(*rowTemplate, content);
        UIManager::Instance().AddButtonClickSound(row);
        auto& cell = row.AddComponent<BattlePassCellController>();
        cell.setCellData(*this, _activityId, i, activity->getFreeItem(i), activity->getPassItem(i));
        cellControllerList.emplace_back(&cell);
    }
    // Created after the stage rows because the scroll geometry expects the bonus row beneath them.
    if (content)
        if (BattlePassBonusCellController* bonus =
                BattlePassBonusCellController::createCellItem(_activityId, *content))
            bonusCellController = Handle<BattlePassBonusCellController>(bonus);
    const int32_t cur = activity->getCurStage();
    refreshCurStageLabel(cur);
    setHeaderProgress(activity->getCurCollectCount(), activity->getCurCollectMax());
    // A pass already owned on opening clears _buyFlag here, so onActivePassOver does not play the
    // unlock for it later.
    if (activity->isPassActive()) {
        _buyFlag = false;
        if (Image* button = Part<Image>(node(), "ActiveButton"))
            button->sprite = "common_button_grey";
    }
    scrollViewAdapt(false, cur);
}

void BattlePassIntroduceController::setHeaderProgress(int32_t count, int32_t max) {
    SetText(node(), "Header/ProgressLabel", Fraction(count, max));
    SetFill(node(), "Header/ProgressBar", Ratio(count, max));
}

// Stages up to the last one show the stage badge, and later ones show the spin badge in its place.
// With 30 stages, 30 still shows the badge and 31 switches to the spins.
void BattlePassIntroduceController::refreshCurStageLabel(int32_t stage) {
    BattlePassActivity* activity = Activity();
    if (!activity)
        return;
    SetText(node(), "Header/CurrentStage", std::to_string(stage));
    SetText(node(), "Header/Spin/Label", std::to_string(activity->getBonusStageSpins()));
    SetShown(node(), "Header/Stage", stage <= activity->getMaxStage());
    SetShown(node(), "Header/Spin", stage > activity->getMaxStage());
}

// Without anim the content jumps to the stage's offset; with it the content glides there in half a
// second. Either way the row list must already be filled, since its size gives the height.
void BattlePassIntroduceController::scrollViewAdapt(bool anim, int32_t stage) {
    BattlePassActivity* activity = Activity();
    Node* content = node().Find(kContent);
    if (!activity || !content)
        return;
    const int32_t rows = static_cast<int32_t>(cellControllerList.size());
    // A negative value means not computed yet; the first call stores the limit for the rows and
    // view height of this screen.
    if (maxOffset < 0)
        maxOffset = BattlePassScroll::maxOffset(rows, _scrollViewRectHeight);
    const float target =
        BattlePassScroll::offsetFor(stage, activity->getMaxStage(), rows, _scrollViewRectHeight);
    if (!anim) {
        content->transform().position.y = target;
        return;
    }
    // The tween holds a handle rather than the node pointer, and its last argument lets it run
    // only while the node exists.
    Handle<Node> h(content);
    _tweens.push_back(Tween::To(
        content, content->transform().position.y, target, 0.5,
        [h](double y) {
            if (Node* n = h.Get())
                n->transform().position.y = static_cast<float>(y);
        },
        Ease::Linear, {}, [h] { return static_cast<bool>(h); }));
}

float BattlePassIntroduceController::contentOffset() const {
    Node* content = node().Find(kContent);
    return content ? content->transform().position.y : 0;
}

// Prepares the replay by setting the header, rows and scroll position back to the earlier count.
// When no replay was asked for, it offers the quest list instead.
void BattlePassIntroduceController::setLastStatus() {
    BattlePassActivity* activity = Activity();
    if (!activity)
        return;
    if (!_showAnimFlag) {
        checkShowProgress();
        return;
    }
    const int32_t last = activity->getLastTotalCollectCount();
    // Nothing was gained, so the flag is dropped before any touch block is taken, and Open will
    // not schedule checkProgress.
    if (last >= activity->getTotalCollectCount()) {
        _showAnimFlag = false;
        return;
    }
    // This block outlives the method. It is given back when the chain ends, when checkProgress
    // finds no event, or by runCallback if the screen goes first.
    _blocked = true;
    UIManager::Instance().ForbidInteract(true);
    const int32_t lastStage = activity->getStage(last);
    const int32_t cur = activity->getCurStage();
    refreshCurStageLabel(lastStage);
    setHeaderProgress(activity->getCollectCount(last), activity->getCollectMax(last));
    // Past the last stage only the bonus bank can have moved, so its bar alone is set back,
    // without animation.
    if (lastStage > activity->getMaxStage()) {
        if (BattlePassBonusCellController* bonus = bonusCellController.Get())
            bonus->setProgressValue(activity->getBonusSpin(last), false, nullptr);
    } else {
        const int32_t top =
            std::min<int32_t>(cur, static_cast<int32_t>(cellControllerList.size()) - 1);
        // Rows from the old stage up to the current one are set back. Going from stage 3 to 5
        // touches rows 3, 4 and 5; the bound on top keeps the index inside the list when the
        // current stage has no row.
        for (int32_t i = lastStage; i <= top; ++i)
            if (BattlePassCellController* cell = cellControllerList[static_cast<size_t>(i)].Get())
                cell->setLastStatus(lastStage);
        if (cur <= activity->getMaxStage() && static_cast<size_t>(cur) < cellControllerList.size())
            if (BattlePassCellController* cell = cellControllerList[static_cast<size_t>(cur)].Get())
                cell->setCurStatusForAnim(cur);
    }
    scrollViewAdapt(false, lastStage);
}

// Shows the quest list by itself, with a close time of 2. The flag lives on the ActivityManager
// rather than on this screen, so reopening the screen does not show the list again while it is
// set.
void BattlePassIntroduceController::checkShowProgress() {
    BattlePassActivity* activity = Activity();
    if (!activity || ActivityManager::Instance().showBattlePassProgressOnce)
        return;
    ActivityManager::Instance().showBattlePassProgressOnce = true;
    Node* icon = node().Find("Header/BattlePassIcon");
    BattlePassInfoController::createAndPopup(*this, activity->getInfoPrefabPath(), _activityId,
                                             icon ? icon->transform().position : Vector3{}, 2);
}

void BattlePassIntroduceController::checkProgress() {
    BattlePassActivity* activity = Activity();
    if (!activity) {
        _showAnimFlag = false;
        // The exchange clears the mark while reading it, so the block is given back once even if
        // runCallback comes by later.
        if (std::exchange(_blocked, false))
            UIManager::Instance().ForbidInteract(false);
        return;
    }
    const int32_t last = activity->getLastTotalCollectCount();
    Handle<BattlePassIntroduceController> self(this);
    // Runs at the end of the chain, also when the chain breaks off because the event is gone, so
    // touches come back in both cases.
    progressAnim(activity->getCollectCount(last), activity->getStage(last), [self] {
        BattlePassIntroduceController* screen = self.Get();
        if (!screen)
            return;
        screen->_showAnimFlag = false;
        if (std::exchange(screen->_blocked, false))
            UIManager::Instance().ForbidInteract(false);
    });
}

// Plays one stage of the replay and then calls itself for the next with a count of 0. From stage 3
// to 5 the order is: bar 3 fills, row 3 plays, bar 4 fills, row 4 plays, row 5 plays, bar 5 runs
// to the current count. When the event disappears at a check between steps, callback is called so
// that the touch block is released.
void BattlePassIntroduceController::progressAnim(int32_t count, int32_t stage,
                                                 std::function<void()> callback) {
    BattlePassActivity* activity = Activity();
    if (!activity) {
        callback();
        return;
    }
    const int32_t cur = activity->getCurStage();
    const int32_t max = activity->getCollectMaxByStage(stage);
    // A stage already passed fills to its maximum; the current one stops at the count reached.
    const int32_t end = stage == cur ? activity->getCurCollectCount() : max;
    setHeaderProgress(count, max);
    refreshCurStageLabel(stage);
    // The time grows with the share of the bar covered: from 20 to 100 of 100 takes 0.8 + 0.5 =
    // 1.3 seconds. A max of 0 skips the divisions and leaves half a second.
    const double d =
        (max > 0 ? static_cast<double>(end) / max - static_cast<double>(count) / max : 0) + 0.5;
    Handle<Node> root(&node());
    _tweens.push_back(Tween::To(
        this, count, end, d,
        [root, max](double v) {
            if (Node* n = root.Get())
                SetText(*n, "Header/ProgressLabel", Fraction(static_cast<int64_t>(v), max));
        },
        Ease::Linear, {}, [root] { return static_cast<bool>(root); }));
    _tweens.push_back(FillTo(node(), "Header/ProgressBar", Ratio(end, max), d));
    // The chain ends on the current stage whatever its bar shows (at the last threshold the
    // bar is full), so it always comes to an end.
    if (end < max || stage >= cur) {
        after(d + 0.3, callback);
        return;
    }
    // Timed to the end of the bar's fill. The event is looked up again here and in the later steps
    // because it may have gone during the wait.
    after(d, [this, stage, cur, callback] {
        BattlePassActivity* pass = Activity();
        if (!pass) {
            callback();
            return;
        }
        startPulse();
        // The number stops at the last stage: completing stage 30 of 30 still shows 30.
        SetText(node(), "Header/CurrentStage",
                std::to_string(std::min(stage + 1, pass->getMaxStage())));
        AudioManager::Instance().playSound("battlepass_levelup");
        if (BattlePassBonusCellController* bonus = bonusCellController.Get())
            bonus->refreshTextStatus();
        // The wait of 0.6 seconds lets the rings of startPulse finish, which takes 0.5.
        after(0.6, [this, stage, cur, callback] {
            BattlePassActivity* p = Activity();
            if (!p) {
                callback();
                return;
            }
            if (stage > p->getMaxStage()) {
                // A second touch block for the flight, counted apart from _blocked so that
                // runCallback can return both if the screen is destroyed midway.
                ++_extraBlocks;
                UIManager::Instance().ForbidInteract(true);
                flyRewardAnim([this, stage, callback] {
                    const auto next = [this, stage, callback] {
                        // flyRewardAnim hid the spin badge, so it is shown again at its original
                        // place and size before the next bonus round.
                        if (Node* spin = node().Find("Header/Spin")) {
                            spin->SetActive(true);
                            spin->transform().scale = {1, 1, 1};
                            spin->transform().position = spinNodeOriginPos;
                        }
                        if (_extraBlocks > 0) {
                            --_extraBlocks;
                            UIManager::Instance().ForbidInteract(false);
                        }
                        progressAnim(0, stage + 1, callback);
                    };
                    BattlePassBonusCellController* bonus = bonusCellController.Get();
                    BattlePassActivity* q = Activity();
                    // The next round waits until the bank's bar has moved. Without the bonus row
                    // or the event it starts directly, and progressAnim itself handles a missing
                    // event.
                    if (bonus && q)
                        bonus->setProgressValue(q->getBonusBankSpins(), true,
                                                [this, next] { after(0, next); });
                    else
                        next();
                });
                return;
            }
            const int32_t next = stage + 1;
            const auto onward = [this, next, cur, callback] {
                BattlePassActivity* q = Activity();
                if (!q) {
                    callback();
                    return;
                }
                // Leaving the last stage scrolls down to the bonus row, and the chain goes on
                // there with bonus rounds.
                if (next > q->getMaxStage()) {
                    scrollViewAdapt(true, next);
                    refreshCurStageLabel(next);
                    progressAnim(0, next, callback);
                } else if (next == cur && static_cast<size_t>(next) < cellControllerList.size() &&
                           cellControllerList[static_cast<size_t>(next)]) {
                    // The current stage's row has to play here, because the chain stops on that
                    // stage and never reaches the step that plays a completed row.
                    Handle<BattlePassIntroduceController> self(this);
                    cellControllerList[static_cast<size_t>(next)]->progressAnim(
                        [self, next, callback] {
                            if (BattlePassIntroduceController* s = self.Get())
                                s->progressAnim(0, next, callback);
                        });
                } else {
                    progressAnim(0, next, callback);
                }
            };
            // The completed stage's row plays first and the chain continues from its callback;
            // without such a row it continues at once, so a missing cell does not stall the
            // replay.
            if (static_cast<size_t>(stage) < cellControllerList.size() &&
                cellControllerList[static_cast<size_t>(stage)]) {
                Handle<BattlePassIntroduceController> self(this);
                cellControllerList[static_cast<size_t>(stage)]->progressAnim([self, onward] {
                    if (self)
                        onward();
                });
            } else {
                onward();
            }
        });
    });
}

// Both rings grow from 0.5 to 1.5 in 0.2 seconds, then the hollow one alone goes on to 2.5 in
// another 0.3 before both are hidden. A ring missing from the template is skipped.
void BattlePassIntroduceController::startPulse() {
    for (const char* ring : {"SolidAperture", "HollowAperture"}) {
        Node* n = node().Find(ring);
        if (!n)
            continue;
        n->SetActive(true);
        n->transform().scale = {0.5f, 0.5f, 1};
        _tweens.push_back(ScaleTo(n, 1.5f, 0.2));
    }
    after(0.2, [this] {
        if (Node* hollow = node().Find("HollowAperture"))
            _tweens.push_back(ScaleTo(hollow, 2.5f, 0.3));
        after(0.3, [this] {
            SetShown(node(), "SolidAperture", false);
            SetShown(node(), "HollowAperture", false);
        });
    });
}

// Flies the spins from the header badge to the position's origin in x and y. The callback depends
// on a timer and not on the FlyReward node, so it comes after 1.5 seconds even when the template
// has no such node.
void BattlePassIntroduceController::flyRewardAnim(std::function<void()> callback) {
    BattlePassActivity* activity = Activity();
    AudioManager::Instance().playSound("act_reward");
    Node* fly = node().Find("FlyReward");
    if (fly) {
        fly->SetActive(true);
        fly->transform().position = spinNodeOriginPos;
        fly->transform().scale = {0.4f, 0.4f, 1};
        SetShown(*fly, "BackAlpha", true);
        SetText(*fly, "Label", std::to_string(activity ? activity->getBonusStageSpins() : 0));
        _tweens.push_back(ScaleTo(fly, 1, 0.2));
        Handle<Node> h(fly);
        const Vector3 start = spinNodeOriginPos;
        // Both coordinates shrink towards 0 while z stays: a start of (200, 400) is at (100, 200)
        // when t is 0.5.
        _tweens.push_back(Tween::To(
            fly, 0, 1, 0.45,
            [h, start](double t) {
                if (Node* n = h.Get())
                    n->transform().position = {start.x * static_cast<float>(1 - t),
                                               start.y * static_cast<float>(1 - t), start.z};
            },
            Ease::InOutSine, {}, [h] { return static_cast<bool>(h); }));
    }
    SetShown(node(), "Header/Spin", false);
    AudioManager::Instance().playSound("symbol_fly");
    after(0.8, [this] {
        if (Node* f = node().Find("FlyReward"))
            _tweens.push_back(ScaleTo(f, 0, 0.2, [this] { SetShown(node(), "FlyReward", false); }));
    });
    // The spins land in the bank's picture before the bar moves.
    after(0.8 + 0.2 + 0.5, callback);
}

bool BattlePassIntroduceController::claimInFlight() const {
    BattlePassActivity* activity = Activity();
    return activity && activity->claimInFlight();
}

// Sends one claim and updates only the row concerned. A call during a running claim is dropped,
// not queued.
void BattlePassIntroduceController::onClaimReward(int32_t rewardIndex, int32_t passActive) {
    BattlePassActivity* activity = Activity();
    if (!activity || activity->claimInFlight())
        return;
    // The answer can arrive after the screen has closed, so it reaches the screen through a handle
    // and ends quietly if that is empty.
    Handle<BattlePassIntroduceController> self(this);
    activity->claimReward(
        rewardIndex, passActive,
        [self, rewardIndex, passActive](const BattlePassActivity::ClaimOutcome& outcome) {
            BattlePassIntroduceController* screen = self.Get();
            if (!screen)
                return;
            if (outcome.success) {
                if (static_cast<size_t>(rewardIndex) < screen->cellControllerList.size())
                    if (BattlePassCellController* cell =
                            screen->cellControllerList[static_cast<size_t>(rewardIndex)].Get())
                        cell->refreshClaimStatus(passActive);
                return;
            }
            // After a timeout the notice carries an action that repeats the same claim, again only
            // if the screen still exists. Other failures show just the text.
            if (outcome.timedOut) {
                NoticeController::Show("Notice", outcome.errorText,
                                       [self, rewardIndex, passActive] {
                                           if (BattlePassIntroduceController* s = self.Get())
                                               s->onClaimReward(rewardIndex, passActive);
                                       });
                return;
            }
            NoticeController::Show("Notice", outcome.errorText);
        });
}

// _buyFlag makes this a one-time step: the refresh event and a press on the button can both lead
// here, and the second finds the flag cleared.
void BattlePassIntroduceController::onActivePassOver() {
    BattlePassActivity* activity = Activity();
    if (!activity || !_buyFlag)
        return;
    const int32_t cur = activity->getCurStage();
    for (auto& h : cellControllerList)
        if (BattlePassCellController* cell = h.Get()) {
            cell->refreshBuyStatus();
            // All rows get their new status, but only those within two of the current stage play
            // the effect: at stage 10, rows 8 to 12.
            if (cell->_index >= cur - 2 && cell->_index <= cur + 2)
                cell->playUnlock();
        }
    _buyFlag = false;
    if (Image* button = Part<Image>(node(), "ActiveButton"))
        button->sprite = "common_button_grey";
    if (BattlePassBonusCellController* bonus = bonusCellController.Get())
        bonus->refreshTextStatus();
}

// The event is only a prompt to look; whether the pass is owned is read from the record.
void BattlePassIntroduceController::onRefreshPass(IEventParam*) {
    if (BattlePassActivity* activity = Activity(); activity && activity->isPassActive())
        onActivePassOver();
}

void BattlePassIntroduceController::onActive() {
    // Checks the record first, so a pass granted in the meantime unlocks the screen and the
    // purchase popup is not opened.
    onRefreshPass(nullptr);
    if (_buyFlag)
        BattlePassBuyController::createAndPopup(_activityId, this);
}

void BattlePassIntroduceController::onClose() {
    Close();
}

void BattlePassIntroduceController::onClickInfo() {
    BattlePassActivity* activity = Activity();
    if (!activity)
        return;
    Node* icon = node().Find("Header/BattlePassIcon");
    BattlePassInfoController::createAndPopup(*this, activity->getInfoPrefabPath(), _activityId,
                                             icon ? icon->transform().position : Vector3{}, 0);
}

void BattlePassIntroduceController::onClickDes() {
    if (BattlePassActivity* activity = Activity())
        BattlePassDesController::createAndPopup(activity->getDesPrefabPath());
}

void BattlePassIntroduceController::showLockTip(Vector3 position) {
    BattlePassTextTipController::createAndPopup(position, 0.3f, 0.5f);
}

// Destruction can come through here or through OnDestroy; both call runCallback, and _done lets
// only the first one take effect.
void BattlePassIntroduceController::DestroySelf() {
    UIPopupBase::DestroySelf();
    runCallback();
}

void BattlePassIntroduceController::OnDestroy() {
    runCallback();
    UIPopupBase::OnDestroy();
}

// Ends the screen's activity in a fixed order: timers, listener and tweens stop first, then the
// touch blocks are returned, and the opener's callback comes last, when no step of the replay can
// still run.
void BattlePassIntroduceController::runCallback() {
    if (_done)
        return;
    // Set before anything else, so a callback that leads back here finds the work already done.
    _done = true;
    _anim.Clear();
    _timer.Cancel();
    _passListener.Disconnect();
    for (TweenHandle& t : _tweens)
        t.Kill();
    _tweens.clear();
    // Blocks still held by an unfinished chain are given back with the screen.
    if (UIManager::HasInstance()) {
        if (std::exchange(_blocked, false))
            UIManager::Instance().ForbidInteract(false);
        for (; _extraBlocks > 0; --_extraBlocks)
            UIManager::Instance().ForbidInteract(false);
    }
    // Moved into a local first, so the member is empty while the callback runs.
    if (std::function<void()> cb = std::exchange(_callback, nullptr))
        cb();
}

}  // namespace tolvaro
