/*
 * Drives the popup from the event's list of island ids, the id of the last settled island and the
 * player's current island. Each pass through refreshProgress either leaves the popup idle or books
 * three delayed steps in _anim: finish the position, hide, and open the reward popup, whose
 * closing calls reopen for the next pass. clickFlag and animatingTo carry the state of this loop
 * from one pass to the next. Init has to run before Open, because it counts the positions that the
 * refreshes loop over. Delayed steps hold a Handle instead of a bare pointer, since the popup may
 * be gone when they fire.
 */
#include "events/IslandRushIntroduceController.h"

#include <utility>

#include "core/LocaleManager.h"
#include "core/LogManager.h"
#include "engine/Log.h"
#include "engine/ui/ClickBinding.h"
#include "events/ActivityManager.h"
#include "events/IslandRushActivity.h"
#include "events/IslandRushRewardController.h"
#include "profile/HProfileManager.h"
#include "ui/AudioManager.h"
#include "ui/RewardItemController.h"
#include "ui/UIManager.h"
#include "ui/UIPathHelper.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "IslandRushIntroduceController";

// Looked up anew at each use, so callers must be ready for null: no manager yet, an unknown id, or
// an id that belongs to another type of activity.
IslandRushActivity* RushOf(int32_t id) {
    if (!ActivityManager::HasInstance())
        return nullptr;
    return dynamic_cast<IslandRushActivity*>(ActivityManager::Instance().getActivity(id));
}

// The index is a position on the track counted from 0, not an island id: Cell(2) is
// "Track/Island2" and Cell(2, "Lock") is "Track/Island2/Lock".
std::string Cell(int i, const char* part = nullptr) {
    std::string path = "Track/Island" + std::to_string(i);
    return part ? path + "/" + part : path;
}

void SetShown(Node* n, bool on) {
    if (n)
        n->SetActive(on);
}

}  // namespace

IslandRushIntroduceController* IslandRushIntroduceController::createAndPopup(
    const std::string& path, int32_t activityId, std::function<void(bool)> callback) {
    if (path.empty())
        return nullptr;
    // OpenPopup is not given the path, so it has to be registered under the class name first.
    UIPathHelper::setUIPath(ClassName, path);
    return UIManager::Instance().OpenPopup<IslandRushIntroduceController>(
        Args{activityId, std::move(callback)});
}

void IslandRushIntroduceController::Init(const Args& args) {
    UIPopupBase::Init(args);
    if (Node* n = node().Find("CloseButton"))
        BindClick(n->GetComponent<Button>(), this, &IslandRushIntroduceController::onClose);
    // Counting stops at the first gap: a template with Island0, Island1 and Island3 has two
    // positions.
    while (node().Find(Cell(positions)))
        ++positions;
}

void IslandRushIntroduceController::Open(const Args& args) {
    UIPopupBase::Open(args);
    // The order matches the Args built in createAndPopup. The callback is stored before the event
    // is checked, so the caller still gets its answer when an unknown event closes the popup.
    _activityId = ArgAt<int32_t>(args, 0).value_or(0);
    _callback = ArgAt<std::function<void(bool)>>(args, 1).value_or(nullptr);
    IslandRushActivity* event = RushOf(_activityId);
    if (!event) {
        Log::Error(kTag, "Open(): event " + std::to_string(_activityId) + " is not known");
        delayClose();
        return;
    }
    if (Node* n = node().Find("Title"))
        if (auto* t = n->GetComponent<Text>())
            t->text = LocaleManager::L("island_rush_desc");
    Handle<IslandRushIntroduceController> self(this);
    _timer = Timer::Repeat(interval, [self] {
        if (self)
            self->refreshTime();
    });
    // Fills the label right away instead of leaving the template's text there until a tick of the
    // timer.
    refreshTime();
    SetShown(node().Find("TimeLabel"), !event->isPermanentActivity());
    refreshProgress();
    refreshCells();
    LogManager::logActivityShow(event->getActivityName());
}

void IslandRushIntroduceController::refreshTime() {
    IslandRushActivity* event = RushOf(_activityId);
    Node* n = node().Find("TimeLabel");
    // The condition groups as (n && event), so the event is dereferenced below only when it
    // exists.
    if (auto* t = n && event ? n->GetComponent<Text>() : nullptr)
        t->text = LocaleManager::LFormat("goldentrade_ends_in", event->getLeftTimeInStr());
}

// Draws the current record, then starts one claim round if the player is ahead of it. With ids 3,
// 5, 8, a settled island 3 and the player on 5, position 0 shows Finish, positions 1 and 2 show
// Lock, and 3 < 5 means a reward is due.
void IslandRushIntroduceController::refreshProgress() {
    IslandRushActivity* event = RushOf(_activityId);
    if (!event)
        return;
    const std::vector<int32_t>& ids = event->getIslandIdList();
    const int32_t r = event->getRewardIslandId();
    // Without a profile the island counts as 0, so a settled island of 0 or more starts no round.
    const int32_t island =
        HProfileManager::HasInstance() ? HProfileManager::Instance().IslandId() : 0;
    for (int i = 0; i < positions; ++i) {
        // Positions beyond the list get an empty label and neither mark; ids beyond the last
        // position are not drawn.
        const bool listed = static_cast<size_t>(i) < ids.size();
        const int32_t id = listed ? ids[static_cast<size_t>(i)] : 0;
        if (Node* label = node().Find(Cell(i, "Label")))
            if (auto* t = label->GetComponent<Text>())
                t->text = listed ? LocaleManager::L("common_island") + " " + std::to_string(id)
                                 : std::string();
        SetShown(node().Find(Cell(i, "Lock")), listed && r < id);
        SetShown(node().Find(Cell(i, "Finish")), listed && r >= id);
    }
    const IslandRushTrack track = IslandRushTrack::For(ids, positions, r, island);
    Image* fill = nullptr;
    if (Node* n = node().Find("Progress"))
        fill = n->GetComponent<Image>();
    // The cursor travels in units of the bar's height: a fill of 0.5 on a bar 400 high puts it at
    // 208, offset included. Without the image the height is 0 and it stays at 8.
    const float height = fill ? fill->node().transform().size.y : 0;
    if (fill)
        fill->fillAmount = track.fill();
    if (Node* cursor = node().Find("Cursor"))
        cursor->transform().position.y = track.fill() * height + kCursorOffset;
    // Cleared ahead of the early returns below, because reopen() reads it afterwards to decide
    // whether the close button works again.
    animatingTo.reset();
    if (r >= island)
        return;
    if (!track.target) {
        // Nothing listed to finish on the track: the popup stays idle and can be closed.
        Log::Error(kTag, "refreshProgress(): a reward is due on island " + std::to_string(island) +
                             " but no track position lies there");
        return;
    }
    // Closing stays blocked from here until a reopen() that finds no further position to finish.
    clickFlag = false;
    const int target = *track.target;
    animatingTo = target;
    Handle<IslandRushIntroduceController> self(this);
    const double toFinish = 0.6 + 1.0;
    // Up to here the bar shows the old record. The target counts from 0, so target + 1 positions
    // are then done: target 2 draws fillAt(3).
    _anim += Timer::Delay(toFinish, [self, target, height] {
        IslandRushIntroduceController* popup = self.Get();
        if (!popup)
            return;
        if (Node* n = popup->node().Find("Progress"))
            if (auto* image = n->GetComponent<Image>())
                image->fillAmount = IslandRushTrack::fillAt(target + 1);
        if (Node* cursor = popup->node().Find("Cursor"))
            cursor->transform().position.y =
                IslandRushTrack::fillAt(target + 1) * height + kCursorOffset;
        SetShown(popup->node().Find(Cell(target, "Lock")), false);
        SetShown(popup->node().Find(Cell(target, "Finish")), true);
    });
    // The cell's bounce (0.67 s), a pause, its finish mark (0.2 s), a pause, then aside.
    const double toHide = toFinish + 0.67 + 0.25 + 0.2 + 0.45;
    // Comes 3.17 s after the refresh (1.6 + 1.57). The popup is hidden and not closed, because
    // reopen() needs it alive and its end would run the callback.
    _anim += Timer::Delay(toHide, [self] {
        if (IslandRushIntroduceController* popup = self.Get())
            popup->FakeHide(false);
    });
    _anim += Timer::Delay(toHide + 0.3, [self, target] {
        IslandRushIntroduceController* popup = self.Get();
        IslandRushActivity* rush = popup ? RushOf(popup->_activityId) : nullptr;
        if (!popup)
            return;
        // The popup is hidden by now and its close button is blocked, so it has to close itself
        // when the event has gone.
        if (!rush) {
            popup->Close();
            return;
        }
        // Rewards are asked for by position, as in refreshCells, not by island id. The popup
        // passes itself along so that a refused claim can close it too.
        IslandRushRewardController::createAndPopup(
            rush->getIslandRushReward(target),
            [self] {
                if (IslandRushIntroduceController* open = self.Get())
                    open->reopen();
            },
            popup->_activityId, popup);
    });
}

void IslandRushIntroduceController::refreshCells() {
    IslandRushActivity* event = RushOf(_activityId);
    if (!event)
        return;
    const std::vector<int32_t>& ids = event->getIslandIdList();
    const int32_t r = event->getRewardIslandId();
    for (int i = 0; i < positions && static_cast<size_t>(i) < ids.size(); ++i) {
        SetShown(node().Find(Cell(i, "FinishCell")), r >= ids[static_cast<size_t>(i)]);
        Node* rewards = node().Find(Cell(i, "Rewards"));
        if (!rewards)
            continue;
        const std::vector<Item> items = event->getIslandRushReward(i);
        std::vector<Node*> widgets;
        // The children are listed before new widgets are made, so k is compared with the widgets
        // that were there at the start. Reusing them keeps repeated refreshes from piling up: with
        // two children and three items, two are refilled and one is created.
        for (size_t c = 0; c < rewards->childCount(); ++c)
            widgets.push_back(rewards->GetChild(c));
        for (size_t k = 0; k < items.size() && k < static_cast<size_t>(kCellRewards); ++k) {
            if (k < widgets.size()) {
                if (auto* item = widgets[k]->GetComponent<RewardItemController>())
                    item->setItem(items[k]);
                widgets[k]->SetActive(true);
            } else {
                RewardItemController::createRewardItem(*rewards, items[k]);
            }
        }
        // Hides what is left over. With six items and five children the loop starts at the cap of
        // 4 and hides the fifth child.
        for (size_t k = std::min<size_t>(items.size(), kCellRewards); k < widgets.size(); ++k)
            widgets[k]->SetActive(false);
    }
}

void IslandRushIntroduceController::reopen() {
    IslandRushActivity* event = RushOf(_activityId);
    if (!event || !event->isOpen()) {
        Close();
        return;
    }
    SetShown(&node(), true);
    refreshProgress();
    refreshCells();
    AudioManager::Instance().playSound("popup");
    if (popupAnimator)
        popupAnimator->SetTrigger("open");
    // Must follow refreshProgress, which sets animatingTo again when another reward is due; in
    // that case the button stays blocked for the next round.
    if (!animatingTo)
        clickFlag = true;
}

void IslandRushIntroduceController::onClose() {
    if (clickFlag)
        Close();
}

void IslandRushIntroduceController::dropCallbackAndClose() {
    // Cancels the booked steps first, so none of them can open another reward popup. The callback
    // itself stays set and still runs when the popup goes.
    _anim.Clear();
    Close();
}

// runCallback reads members after the base call, so the object must still be alive when that
// returns.
void IslandRushIntroduceController::DestroySelf() {
    UIPopupBase::DestroySelf();
    runCallback();
}

// Covers an end that does not come through DestroySelf; when both run, _done keeps the callback to
// a single call.
void IslandRushIntroduceController::OnDestroy() {
    runCallback();
    UIPopupBase::OnDestroy();
}

void IslandRushIntroduceController::runCallback() {
    if (_done)
        return;
    // Set before the callback runs, so a callback that leads back here returns at once. The
    // exchange also empties the member, which releases what the callback captured once it has run.
    _done = true;
    _anim.Clear();
    if (std::function<void(bool)> cb = std::exchange(_callback, nullptr))
        cb(true);
}

}  // namespace tolvaro
