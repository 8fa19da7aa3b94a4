/*
 * Draws the rows of the pass track and the bonus row beneath the same event. Each cell keeps an
 * activity id and reads stage, claims and ownership from the event whenever it refreshes, while
 * clicks go back to the main screen through a handle. Stage changes can be played as an animation:
 * setLastStatus puts a cell in its unreached look, then progressAnim fills it and calls back so
 * the next step can start. Both classes collect their timers and tweens in _anim and _tweens and
 * stop them in OnDestroy.
 */
#include "battlepass/BattlePassCells.h"

#include <algorithm>
#include <utility>

#include "battlepass/BattlePassActivity.h"
#include "battlepass/BattlePassIntroduceController.h"
#include "battlepass/BattlePassUiParts.h"
#include "core/LocaleManager.h"
#include "data/ResManager.h"
#include "engine/Log.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "events/ActivityManager.h"
#include "ui/RewardItemController.h"

namespace tolvaro {

using namespace battlepass;

namespace {

// Gives null when no activity manager exists or the id names an activity of another type; each
// caller in this file handles null.
BattlePassActivity* PassOf(int32_t id) {
    if (!ActivityManager::HasInstance())
        return nullptr;
    return dynamic_cast<BattlePassActivity*>(ActivityManager::Instance().getActivity(id));
}

}  // namespace

BattlePassActivity* BattlePassCellController::Activity() const {
    return PassOf(_activityId);
}

// The id, index and item lists must be stored first, as fillRewards and refreshUI work from them.
// fillRewards takes nothing off its parent, so a second call on the same cell would stack a second
// set of rewards.
void BattlePassCellController::setCellData(BattlePassIntroduceController& controller,
                                           int32_t activityId, int32_t index,
                                           std::vector<Item> freeItem, std::vector<Item> passItem) {
    _controller = Handle<BattlePassIntroduceController>(&controller);
    _activityId = activityId;
    _index = index;
    _freeItem = std::move(freeItem);
    _passItem = std::move(passItem);
    SetText(node(), "FreeClaimButton/Label", LocaleManager::L("common_claim"));
    SetText(node(), "PassClaimButton/Label", LocaleManager::L("common_claim"));
    OnPress(node(), "FreeClaimButton", OwnerClick(this, &BattlePassCellController::onClickFree));
    OnPress(node(), "PassClaimButton", OwnerClick(this, &BattlePassCellController::onClickPass));
    OnPress(node(), "Lock", OwnerClick(this, &BattlePassCellController::onClickLock));
    fillRewards("Reward1", _freeItem);
    fillRewards("Reward2", _passItem);
    refreshUI();
}

// Two factors multiply: 0.8 when several items share the slot and 0.75 for a Box. A Box beside
// another item ends at 0.6, a Box alone at 0.75 and a single coin item at 1.
void BattlePassCellController::fillRewards(std::string_view path, const std::vector<Item>& items) {
    Node* parent = node().Find(path);
    if (!parent)
        return;
    const float base = items.size() > 1 ? 0.8f : 1.f;
    for (const Item& item : items)
        if (RewardItemController* r = RewardItemController::createRewardItem(*parent, item)) {
            const float s = base * (item.itemType == ItemType::Box ? 0.75f : 1.f);
            r->node().transform().scale = {s, s, 1};
        }
}

// Sets every part from the event's record. With the current stage at 5, cells 0 to 4 count as
// reached and show a full bar, cell 5 carries the two split markers, and cells from 6 on have
// neither.
void BattlePassCellController::refreshUI() {
    BattlePassActivity* activity = Activity();
    if (!activity)
        return;
    const int32_t cur = activity->getCurStage();
    const bool reached = _index < cur;
    SetText(node(), "StageLabel", std::to_string(_index));
    refreshPass();
    SetShown(node(), "NumBack2", reached);
    SetShown(node(), "NumBack1", !reached);
    SetFill(node(), "Progress", reached ? 1.f : 0.f);
    SetShown(node(), "Split1", _index == cur);
    SetShown(node(), "Split2", _index == cur);
    const bool freeClaimed = activity->isClaimedReward(_index, false);
    const bool passClaimed = activity->isClaimedReward(_index, true);
    SetShown(node(), "FreeFinish", freeClaimed);
    SetShown(node(), "PassFinish", passClaimed);
    SetShown(node(), "FreeClaimButton", reached && !freeClaimed);
    SetShown(node(), "PassClaimButton", reached && activity->isPassActive() && !passClaimed);
}

// Also shows the lock when the event cannot be found, so a cell without data never looks unlocked.
void BattlePassCellController::refreshPass() {
    BattlePassActivity* activity = Activity();
    SetShown(node(), "Lock", !activity || !activity->isPassActive());
}

// The part of refreshUI that a purchase changes: the lock and the pass claim button. Stage, bar,
// markers and the free column are left alone.
void BattlePassCellController::refreshBuyStatus() {
    BattlePassActivity* activity = Activity();
    if (!activity)
        return;
    refreshPass();
    SetShown(node(), "PassClaimButton",
             _index < activity->getCurStage() && activity->isPassActive() &&
                 !activity->isClaimedReward(_index, true));
}

// Here passActive picks the column, not the ownership: 1 is the pass column and any other value
// the free one, matching the 1 and 0 the click handlers send. The event is not asked, so call this
// once the claim is known to have succeeded.
void BattlePassCellController::refreshClaimStatus(int32_t passActive) {
    if (passActive == 1) {
        SetShown(node(), "PassClaimButton", false);
        SetShown(node(), "PassFinish", true);
    } else {
        SetShown(node(), "FreeClaimButton", false);
        SetShown(node(), "FreeFinish", true);
    }
}

// Draws the cell as not reached and not claimed whatever the record says, giving progressAnim a
// start to fill from. Only the cell at lastStage shows the markers.
void BattlePassCellController::setLastStatus(int32_t lastStage) {
    SetShown(node(), "FreeFinish", false);
    SetShown(node(), "PassFinish", false);
    SetShown(node(), "FreeClaimButton", false);
    SetShown(node(), "PassClaimButton", false);
    SetFill(node(), "Progress", 0);
    SetShown(node(), "Split1", _index == lastStage);
    SetShown(node(), "Split2", _index == lastStage);
    SetShown(node(), "NumBack1", true);
    SetShown(node(), "NumBack2", false);
}

// Hides both markers on any cell; the argument is ignored.
void BattlePassCellController::setCurStatusForAnim(int32_t) {
    SetShown(node(), "Split1", false);
    SetShown(node(), "Split2", false);
}

// The cell at the current stage just fills its markers and calls back after 1.35 s. Any other cell
// is treated as one the progress is leaving: its markers empty, then its number and bar fill, and
// the callback comes at 1.91 s. If the event is gone the callback runs at once, so a chain of
// cells does not stall.
void BattlePassCellController::progressAnim(std::function<void()> callback) {
    BattlePassActivity* activity = Activity();
    if (!activity) {
        if (callback)
            callback();
        return;
    }
    Handle<BattlePassCellController> self(this);
    if (_index == activity->getCurStage()) {
        SetShown(node(), "Split1", true);
        SetShown(node(), "Split2", true);
        SetFill(node(), "Split1", 0);
        SetFill(node(), "Split2", 0);
        _tweens.push_back(FillTo(node(), "Split1", 1, 0.75));
        _tweens.push_back(FillTo(node(), "Split2", 1, 0.75));
        _anim += Timer::Delay(0.75 + 0.6, [callback] {
            if (callback)
                callback();
        });
        return;
    }
    // Both values are read once here and captured, so a change of stage or ownership during the
    // animation does not alter it midway. Past the last stage there is no next cell, so the list
    // stays where it is.
    const bool scroll = activity->getCurStage() <= activity->getMaxStage();
    const bool owned = activity->isPassActive();
    // The markers empty, the list scrolls on, the number and the bar fill; then the chain goes
    // on while the claim buttons pop in.
    _tweens.push_back(FillTo(node(), "Split1", 0, 0.75));
    _tweens.push_back(FillTo(node(), "Split2", 0, 0.75));
    _anim += Timer::Delay(0.75, [self, scroll] {
        BattlePassCellController* cell = self.Get();
        if (!cell)
            return;
        if (BattlePassIntroduceController* screen = cell->_controller.Get(); screen && scroll)
            screen->scrollViewAdapt(true, cell->_index + 1);
        // The filled number is shown at fill 0, so it appears empty over NumBack1 until the next
        // step fills it; NumBack1 is hidden only after that.
        SetShown(cell->node(), "NumBack2", true);
        SetFill(cell->node(), "NumBack2", 0);
    });
    _anim += Timer::Delay(0.75 + 0.5, [self] {
        if (BattlePassCellController* cell = self.Get()) {
            cell->_tweens.push_back(FillTo(cell->node(), "Progress", 1, 0.66));
            cell->_tweens.push_back(FillTo(cell->node(), "NumBack2", 1, 0.66));
        }
    });
    // Runs at 1.91 s, when the 0.66 s fills that began at 1.25 s are due to end. The callback is
    // called here, while the buttons wait another 0.75 s before they grow.
    _anim += Timer::Delay(0.75 + 0.5 + 0.66, [self, callback, owned] {
        BattlePassCellController* cell = self.Get();
        if (cell) {
            SetShown(cell->node(), "NumBack1", false);
            for (const char* button : {"FreeClaimButton", "PassClaimButton"}) {
                // The first letter tells the two names apart, so another name starting with P
                // would also be skipped when the pass is not owned.
                if (button[0] == 'P' && !owned)
                    continue;
                if (Node* b = cell->node().Find(button)) {
                    b->SetActive(true);
                    // The button is active but scaled to nothing until its pop: up to 1.1 in 0.35
                    // s, back to 0.95 in 0.1 s, then to 1 in 0.1 s.
                    b->transform().scale = {0, 0, 1};
                    Handle<Node> h(b);
                    cell->_anim += Timer::Delay(0.75, [cell, h] {
                        Node* n = h.Get();
                        cell->_tweens.push_back(ScaleTo(n, 1.1f, 0.35, [cell, h] {
                            cell->_tweens.push_back(ScaleTo(h.Get(), 0.95f, 0.1, [cell, h] {
                                cell->_tweens.push_back(ScaleTo(h.Get(), 1.f, 0.1));
                            }));
                        }));
                    });
                }
            }
        }
        if (callback)
            callback();
    });
}

// Loads the animation from the event's own bundle by activity name. Without the event, the
// UnlockNode or the prefab nothing plays and nothing is logged.
void BattlePassCellController::playUnlock() {
    BattlePassActivity* activity = Activity();
    Node* parent = node().Find("UnlockNode");
    if (!activity || !parent)
        return;
    if (TemplatePtr anim =
            ResManager::Instance().LoadActivityPrefab(activity->getActivityName(), "UnlockAnim"))
        ScreenTemplate::Instantiate(*anim, parent).transform().scale = {1, 1, 1};
}

void BattlePassCellController::onClickFree() {
    if (BattlePassIntroduceController* screen = _controller.Get())
        screen->onClaimReward(_index, 0);
}

void BattlePassCellController::onClickPass() {
    if (BattlePassIntroduceController* screen = _controller.Get())
        screen->onClaimReward(_index, 1);
}

// The first cell's lock leads to the screen's onActive; the others only show a tip at the lock's
// position. A press is ignored once the pass is active.
void BattlePassCellController::onClickLock() {
    BattlePassActivity* activity = Activity();
    BattlePassIntroduceController* screen = _controller.Get();
    if (!activity || !screen || activity->isPassActive())
        return;
    if (_index == 0) {
        screen->onActive();
        return;
    }
    if (Node* lock = node().Find("Lock"))
        screen->showLockTip(lock->transform().position);
}

void BattlePassCellController::OnDestroy() {
    // Timers go first because their closures add new tweens to _tweens; killing the tweens
    // afterwards then catches all of them.
    _anim.Clear();
    for (TweenHandle& t : _tweens)
        t.Kill();
    _tweens.clear();
}

// ---- bonus row ----

BattlePassActivity* BattlePassBonusCellController::Activity() const {
    return PassOf(_activityId);
}

// An unknown event leaves the template null, so both failures share one log line and return null
// before a row is created.
BattlePassBonusCellController* BattlePassBonusCellController::createCellItem(int32_t activityId,
                                                                             Node& parent) {
    BattlePassActivity* activity = PassOf(activityId);
    TemplatePtr tmpl = activity ? ResManager::Instance().LoadActivityPrefab(
                                      activity->getActivityName(), "BonusCell")
                                : nullptr;
    if (!tmpl) {
        Log::Error("BattlePassBonusCellController", "createCellItem(): no BonusCell template");
        return nullptr;
    }
    Node& row = ScreenTemplate::Instantiate(*tmpl, &parent);
    auto& cell = row.AddComponent<BattlePassBonusCellController>();
    cell.init(activityId);
    return &cell;
}

// The id must be set first, since both refreshes find the event through it.
void BattlePassBonusCellController::init(int32_t activityId) {
    _activityId = activityId;
    SetText(node(), "Title", LocaleManager::L("battlepass_bank_title"));
    refreshTextStatus();
    refreshProgress();
}

void BattlePassBonusCellController::refreshTextStatus() {
    BattlePassActivity* activity = Activity();
    if (!activity)
        return;
    const bool owned = activity->isPassActive();
    // The bank starts one past the last stage: with a maximum of 30, stage 30 is still on the
    // track and 31 is in the bank.
    const bool inBank = activity->getCurStage() > activity->getMaxStage();
    const std::string spins = std::to_string(activity->getBonusStageSpins());
    const std::string badges = std::to_string(activity->getBonusCollectMax());
    std::string text;
    // Ownership and bank state choose one of four texts: desc1 and desc2 for the track without and
    // with the pass, desc3 and desc4 for the bank likewise. Only the bank texts take the two
    // numbers, spins first and badges second.
    if (owned && !inBank)
        text = LocaleManager::L("battlepass_bank_desc2");
    else if (owned)
        text = LocaleManager::LFormat("battlepass_bank_desc4", spins, badges);
    else if (!inBank)
        text = LocaleManager::L("battlepass_bank_desc1");
    else
        text = LocaleManager::LFormat("battlepass_bank_desc3", spins, badges);
    SetText(node(), "Text", text);
    refreshLock();
}

void BattlePassBonusCellController::refreshLock() {
    BattlePassActivity* activity = Activity();
    SetShown(node(), "Lock", !activity || !activity->isPassActive());
}

void BattlePassBonusCellController::refreshProgress() {
    BattlePassActivity* activity = Activity();
    // inBank includes the null test, so the event can be used below without another check.
    const bool inBank = activity && activity->getCurStage() > activity->getMaxStage();
    SetShown(node(), "ProgressNode", inBank);
    if (inBank)
        setProgressValue(activity->getBonusBankSpins(), false, nullptr);
}

// Without anim the label and bar jump to the value and the callback is not called; with anim it
// runs after 0.5 s. A missing event gives a cap of 0.
void BattlePassBonusCellController::setProgressValue(int32_t current, bool anim,
                                                     std::function<void()> callback) {
    BattlePassActivity* activity = Activity();
    const int32_t max = activity ? activity->getBonusMaxSpins() : 0;
    const auto label = [max](int64_t v) { return std::to_string(v) + "/" + std::to_string(max); };
    if (!anim) {
        SetText(node(), "ProgressNode/Label", label(current));
        SetFill(node(), "ProgressNode/Bar", Ratio(current, max));
        currentValue = current;
        return;
    }
    SetShown(node(), "ProgressNode", true);
    Handle<Node> root(&node());
    // Counts from the last value set to the new one: from 20 to 35 with a cap of 100 the label
    // runs from "20/100" to "35/100". The cast cuts fractions, so 27.9 reads 27, and the closing
    // step writes the exact target.
    _tweens.push_back(Tween::To(
        this, currentValue, current, 0.5,
        [root, label](double v) {
            if (Node* n = root.Get())
                SetText(*n, "ProgressNode/Label", label(static_cast<int64_t>(v)));
        },
        Ease::Linear,
        [root, label, current] {
            if (Node* n = root.Get())
                SetText(*n, "ProgressNode/Label", label(current));
        },
        [root] { return static_cast<bool>(root); }));
    _tweens.push_back(FillTo(node(), "ProgressNode/Bar", Ratio(current, max), 0.5));
    // Moved to the target at once, not when the tween ends, so a later call counts on from this
    // target.
    currentValue = current;
    _anim += Timer::Delay(0.5, [callback] {
        if (callback)
            callback();
    });
}

void BattlePassBonusCellController::OnDestroy() {
    // Same order as in the stage cell. Clearing the timers also drops a pending setProgressValue
    // callback.
    _anim.Clear();
    for (TweenHandle& t : _tweens)
        t.Kill();
    _tweens.clear();
}

}  // namespace tolvaro
