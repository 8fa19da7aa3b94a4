/*
 * Runs one cup of the voyage dice game: its pose, the reward or clown under it, and the reveal
 * after a tap. Most moves are a delay followed by a jump to the final pose, with _animFlag keeping
 * two of them from overlapping. A tap goes from onClick() to openDiceCup(), which reads the result
 * from the activity, tells the screen and reports again when the reveal is over. _openStatus then
 * marks the cup as open until close() resets it. recoverLastStage() builds the open clown pose
 * directly, without timers.
 */
#include "voyage/VoyageDiceItemController.h"

#include <cmath>
#include <utility>

#include "core/EventManager.h"
#include "engine/Log.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/Widgets.h"
#include "voyage/VoyageLayout.h"
#include "voyage/VoyageRewardItemController.h"
#include "voyage/VoyageTreasureActivity.h"
#include "voyage/VoyageUIController.h"

namespace tolvaro {
namespace {

VoyageTreasureActivity* Activity() {
    return VoyageTreasureActivity::getVoyageTreasureActivity();
}

}  // namespace

// The activity argument is unused; methods that need the activity fetch it when they run.
void VoyageDiceItemController::init(VoyageTreasureActivity*, VoyageUIController* controller,
                                    int index) {
    _index = index;
    _originIndex = index;
    _controller = Handle<VoyageUIController>(controller);
    node().transform().position = VoyageLayout::cupPosition(index);
    const float scale = VoyageLayout::cupScale(index);
    node().transform().scale = {scale, scale, 1};
    // Cup 2 stands in front: drawn 0, 1, 3, 2.
    static constexpr int kDrawOrder[4] = {0, 1, 3, 2};
    node().drawOrder().order = kDrawOrder[index % 4];
    setActive("Dice/CupBack", false);
    setActive("Clown", false);
    setGolden();
    if (auto* button = node().GetComponent<Button>()) {
        BindClick(button, this, &VoyageDiceItemController::onClick);
    }
    // The listener holds a Handle, so an event arriving after the cup is gone does nothing. A
    // revive hides the clown on an open cup only.
    Handle<VoyageDiceItemController> self(this);
    _reviveListener = EventManager::Instance().AddListener(EventManager::Keys::VoyageRevive,
                                                           [self](IEventParam*) {
                                                               if (self && self->_openStatus)
                                                                   self->setActive("Clown", false);
                                                           });
}

void VoyageDiceItemController::OnDestroy() {
    _reviveListener = {};
    _timers.Clear();
}

Image* VoyageDiceItemController::image(const char* path) const {
    Node* n = node().Find(path);
    return n ? n->GetComponent<Image>() : nullptr;
}

void VoyageDiceItemController::setActive(const char* path, bool active) {
    if (Node* n = node().Find(path))
        n->SetActive(active);
}

Node* VoyageDiceItemController::diceNode() const {
    return node().Find("Dice");
}

bool VoyageDiceItemController::cupVisible() const {
    const Node* cup = node().Find("Dice/Cup");
    return cup && cup->activeSelf();
}

bool VoyageDiceItemController::clownVisible() const {
    const Node* clown = node().Find("Clown");
    return clown && clown->activeSelf();
}

VoyageRewardItemController* VoyageDiceItemController::rewardItemController() const {
    return _rewardItem.Get();
}

Vector3 VoyageDiceItemController::openPosition() const {
    // The sideways shift is the height times the tangent of the tilt, with degrees turned into
    // radians first, so the cup moves along a slanted line. Cup 3 goes the opposite way to the
    // others.
    const float h =
        kOpenDiceCupHeight * std::tan(kOpenDiceCupRotation * static_cast<float>(M_PI) / 180);
    return {_index == 3 ? -std::round(h) : std::round(h), kOpenDiceCupHeight, 0};
}

float VoyageDiceItemController::openRotation() const {
    // The drawn tilt is 1.3 times the angle used for the shift, and cup 3 is mirrored here too, so
    // the two methods must keep the same test.
    return kOpenDiceCupRotation * (_index == 3 ? 1.3f : -1.3f);
}

// The sprites follow the stage at the moment of the call, so this must run again after the stage
// changes; down() does so at its end.
void VoyageDiceItemController::setGolden() {
    const VoyageTreasureActivity* activity = Activity();
    const bool golden = activity && activity->isSpecialStage(activity->getStage());
    if (Image* back = image("Dice/CupBack"))
        back->sprite = golden ? "voyage_dice_cup_golden_back" : "voyage_dice_cup_back";
    if (Image* cup = image("Dice/Cup"))
        cup->sprite = golden ? "voyage_dice_cup_golden" : "voyage_dice_cup";
}

void VoyageDiceItemController::setClickFlag(bool flag) {
    _clickFlag = flag;
    // Allowing clicks also brings the front of the cup back after hideForShuffle(). Turning them
    // off leaves the picture alone.
    if (flag)
        setActive("Dice/Cup", true);
}

void VoyageDiceItemController::setRewardItem(const Item& item, bool clownAnim, bool showOrigin) {
    // The cell is created on first use and refilled later. If the place or the screen is not
    // there, the handle stays empty and the next call tries again.
    if (!_rewardItem) {
        Node* place = node().Find("RewardNode");
        VoyageUIController* screen = _controller.Get();
        if (place && screen)
            _rewardItem =
                Handle<VoyageRewardItemController>(VoyageRewardItemController::createRewardItem(
                    screen->voyageRewardItemTemplate, *place, item, Activity(), true, showOrigin));
    } else {
        _rewardItem->setItem(item, true, showOrigin);
    }
    // The clown and the cell exclude each other. With clownAnim false, an item of type None still
    // goes to the cell, so show() does not give the clown node away.
    const bool clown = clownAnim && item.itemType == ItemType::None;
    if (_rewardItem)
        _rewardItem->node().SetActive(!clown);
    setActive("Clown", clown);
}

// Returns false and drops both functions if a move is already running. The delay belongs to
// _timers, so OnDestroy() cancels it.
bool VoyageDiceItemController::runAnim(double seconds, std::function<void()> atEnd,
                                       std::function<void()> callback) {
    if (_animFlag)
        return false;
    _animFlag = true;
    Handle<VoyageDiceItemController> self(this);
    _timers +=
        Timer::Delay(seconds, [self, atEnd = std::move(atEnd), callback = std::move(callback)] {
            VoyageDiceItemController* cup = self.Get();
            if (!cup)
                return;
            // The cup was checked just above, which is why the atEnd functions of the callers use
            // their handle without testing it.
            if (atEnd)
                atEnd();
            // Cleared before the callback, so that the callback can start the next move on this
            // cup; otherwise that move would be refused.
            cup->_animFlag = false;
            if (callback)
                callback();
        });
    return true;
}

void VoyageDiceItemController::close(std::function<void()> callback) {
    // A call during a move is dropped together with its callback, which then does not run. The
    // same holds for lift(), show(), down() and up().
    if (_animFlag)
        return;
    if (_openStatus) {
        if (VoyageUIController* screen = _controller.Get())
            screen->playSound("vot_cup_fall");
        Handle<VoyageDiceItemController> self(this);
        runAnim(
            kStepSeconds,
            [self] {
                if (Node* dice = self->diceNode()) {
                    dice->transform().position = {};
                    dice->transform().rotation = {};
                }
                // Undoes the reveal, which left the front fully transparent.
                if (Image* cup = self->image("Dice/Cup"))
                    cup->color.a = 1;
                self->_openStatus = false;
            },
            std::move(callback));
        return;
    }
    // A cup that is already closed waits the same step, so its callback comes no earlier than that
    // of an open one.
    runAnim(kStepSeconds, nullptr, std::move(callback));
}

void VoyageDiceItemController::lift(std::function<void()> callback) {
    if (_animFlag)
        return;
    setActive("RewardNode", false);
    setActive("TrayBack", false);
    setActive("Tray", true);
    if (Node* dice = diceNode()) {
        dice->transform().position = {};
        // Only the tint returns to white; the alpha is kept, because the reveal and close() own
        // it.
        if (auto* img = image("Dice/Cup"))
            img->color = {1, 1, 1, img->color.a};
    }
    // Only cup 0 plays the sound, so lifting several cups together is heard once.
    if (_index == 0)
        if (VoyageUIController* screen = _controller.Get())
            screen->playSound("vot_cup_rise");
    Handle<VoyageDiceItemController> self(this);
    runAnim(
        2 * kStepSeconds + kLiftPause, [self] { self->lowerBy(0); }, std::move(callback));
}

void VoyageDiceItemController::show(std::function<void()> callback) {
    if (_animFlag)
        return;
    if (const VoyageTreasureActivity* activity = Activity()) {
        const std::vector<Item> items = activity->getCurrentStateItem();
        // A cup with no entry in the list keeps whatever its cell held before.
        if (_index < static_cast<int>(items.size()))
            setRewardItem(items[_index], false, true);
    }
    setActive("TrayBack", true);
    setActive("Dice/CupBack", true);
    setActive("RewardNode", true);
    setActive("Tray", false);
    if (Node* dice = diceNode())
        dice->transform().position = {};
    Handle<VoyageDiceItemController> self(this);
    runAnim(
        kShowSeconds,
        [self] {
            // Swaps the tray views back once the showing time is over; the reward node is left
            // active until hideForShuffle() or lift() hides it.
            self->setActive("Tray", true);
            self->setActive("Dice/CupBack", false);
        },
        std::move(callback));
}

void VoyageDiceItemController::down(std::function<void()> callback) {
    if (_animFlag)
        return;
    Handle<VoyageDiceItemController> self(this);
    runAnim(
        kStepSeconds,
        [self] {
            self->lowerBy(kDiceCupHeight);
            self->setGolden();
        },
        std::move(callback));
}

void VoyageDiceItemController::up(std::function<void()> callback) {
    if (_animFlag)
        return;
    Handle<VoyageDiceItemController> self(this);
    runAnim(
        kStepSeconds, [self] { self->lowerBy(0); }, std::move(callback));
}

// The drop is measured from the fixed origin heights, not from the present position, so repeated
// calls do not add up and 0 restores the normal height.
void VoyageDiceItemController::lowerBy(float drop) {
    if (Node* tray = node().Find("Tray"))
        tray->transform().position.y = kDiceTrayOriginY - drop;
    if (Node* dice = diceNode())
        dice->transform().position.y = kDiceCupOriginY - drop;
}

void VoyageDiceItemController::hideForShuffle() {
    setActive("Dice/Cup", false);
    setActive("RewardNode", false);
    setActive("Dice/CupBack", false);
}

void VoyageDiceItemController::onClick() {
    if (!_clickFlag)
        return;
    // Clicks are switched off through the screen, not just on this cup, before the reveal begins.
    if (VoyageUIController* screen = _controller.Get())
        screen->setDiceCupClickFlag(false);
    openDiceCup();
}

void VoyageDiceItemController::openDiceCup() {
    if (_animFlag)
        return;
    VoyageTreasureActivity* activity = Activity();
    VoyageUIController* screen = _controller.Get();
    if (!activity || !screen)
        return;
    // Set by hand rather than through runAnim(), because the reveal takes two delays in a row and
    // must stay locked across both.
    _animFlag = true;
    const int32_t code = activity->getNetErrorCode();
    if (code != 0 || !activity->getCurrentReward()) {
        // No result of this stage to reveal: the screen tells the player and fetches anew.
        _animFlag = false;
        screen->handleNetError(code);
        return;
    }
    activity->setOpenStage(_index);
    setActive("RewardNode", true);
    setActive("TrayBack", true);
    setActive("Tray", false);
    if (Node* dice = diceNode())
        dice->transform().position = {};
    // A copy, because the timers below use the item later, when the activity may hold another
    // result.
    const Item item = *activity->getCurrentReward();
    setRewardItem(item, true, true);
    screen->onOpenDiceCup(item);
    Handle<VoyageDiceItemController> self(this);
    const bool clown = item.itemType == ItemType::None;
    // The cup stands still for kOpenSeconds, then jumps to its open pose. The whole reveal lasts
    // kOpenSeconds + kAfterOpenPause, plus kFlySeconds when there is a reward to fly.
    _timers += Timer::Delay(kOpenSeconds, [self, item, clown] {
        VoyageDiceItemController* cup = self.Get();
        if (!cup)
            return;
        if (Node* dice = cup->diceNode()) {
            dice->transform().position = cup->openPosition();
            dice->transform().rotation.z = cup->openRotation();
        }
        if (Image* front = cup->image("Dice/Cup"))
            front->color.a = 0;
        double pause = kAfterOpenPause;
        if (!clown) {
            if (VoyageRewardItemController* cell = cup->_rewardItem.Get()) {
                // The cell is hidden as the flight starts from this cup, so the reward is not seen
                // in two places.
                cell->node().SetActive(false);
                if (VoyageUIController* screen = cup->_controller.Get())
                    screen->flyRewardAnim(item, cup->node().transform().position, kFlySeconds);
            }
            pause += kFlySeconds;
        }
        // The second delay is also held by _timers, so destroying the cup between the two steps
        // cancels it.
        cup->_timers += Timer::Delay(pause, [self] {
            VoyageDiceItemController* done = self.Get();
            if (!done)
                return;
            // Both flags are settled before the screen hears of it, so a close() made from there
            // finds an open, idle cup.
            done->_animFlag = false;
            done->_openStatus = true;
            if (VoyageUIController* screen = done->_controller.Get())
                screen->onOpenDiceCupOver();
        });
    });
}

// Only the picture and _openStatus are restored: no sound, no timer and no report to the screen.
void VoyageDiceItemController::recoverLastStage() {
    const VoyageTreasureActivity* activity = Activity();
    if (!activity)
        return;
    const std::vector<Item> items = activity->getCurrentStateItem();
    // Without activity data the index is -1, which fails the range test below and leaves the plain
    // clown.
    const int32_t last =
        activity->getActivityData() ? activity->getActivityData()->lastItemIndex : -1;
    // The clown is the result whatever entry the record names.
    Item clown(ItemType::None, 0);
    if (last >= 0 && last < static_cast<int32_t>(items.size()))
        clown = items[last];
    if (clown.itemType != ItemType::None)
        clown = Item(ItemType::None, 0);
    setRewardItem(clown, true, true);
    _openStatus = true;
    setActive("RewardNode", true);
    setActive("Tray", false);
    setActive("TrayBack", true);
    if (Node* dice = diceNode()) {
        // The same pose and transparent front that openDiceCup() ends with, so close() can undo
        // either one.
        dice->transform().position = openPosition();
        dice->transform().rotation.z = openRotation();
    }
    if (Image* front = image("Dice/Cup"))
        front->color.a = 0;
}

}  // namespace tolvaro
