/*
 * Turns a drag that starts on the pet scene into one swipe event, and passes the question of
 * leaving on to the pet screen. Update keeps a press's state between frames: the press records its
 * start, and later frames measure from there until the threshold is passed or the pointer lifts.
 */
#include "pets/PetSceneController.h"

#include <cmath>

#include "core/EventManager.h"
#include "engine/DeviceInfo.h"
#include "engine/ui/Input.h"
#include "engine/ui/Pointer.h"
#include "pets/PetUIController.h"

namespace tolvaro {

void PetSceneController::Awake() {
    // Scaled with the screen's height, so a swipe needs the same share of it at low and high
    // resolutions.
    MoveSensitivity = static_cast<float>(DeviceInfo::Get().screenHeight) * kSensitivityOfHeight;
}

void PetSceneController::setPetUIController(PetUIController* screen) {
    _petUIController = screen;
}

bool PetSceneController::canLeaveScene() const {
    const PetUIController* screen = _petUIController.Get();
    return !screen || screen->canLeaveScene();
}

void PetSceneController::Release() {
    PetUIController* screen = _petUIController.Get();
    _petUIController.Reset();
    if (screen)
        screen->Close();
    Node::Destroy(node());
}

bool PetSceneController::PressedOnScene() const {
    const Node* hit = Input::RaycastAt(Pointer::ScreenToWorld(Pointer::position()));
    if (!hit)
        return true;
    // A hit on the pet screen's node or below it in the tree counts as the scene; one on other UI
    // does not.
    const PetUIController* screen = _petUIController.Get();
    for (const Node* n = hit; screen && n; n = n->parent()) {
        if (n == &screen->node())
            return true;
    }
    return false;
}

void PetSceneController::Update() {
    if (Pointer::GetDown()) {
        _touching = PressedOnScene();
        _beginPos = Pointer::position();
        _currPos = _beginPos;
        _movedVec = {};
        return;
    }
    if (Pointer::GetUp() || !Pointer::Held()) {
        _touching = false;
        return;
    }
    if (!_touching)
        return;
    _currPos = Pointer::position();
    _movedVec = {_currPos.x - _beginPos.x, _currPos.y - _beginPos.y};
    // Compared as squares, without a root: with a threshold of 50, a move of 30 by 40 gives 2500
    // and is not yet a swipe.
    const float moved = _movedVec.x * _movedVec.x + _movedVec.y * _movedVec.y;
    if (moved <= MoveSensitivity * MoveSensitivity)
        return;
    // Ends the tracking, so one press raises at most one swipe.
    _touching = false;
    // A tie counts as horizontal: 60 by -60 is Right.
    if (std::fabs(_movedVec.x) >= std::fabs(_movedVec.y))
        _eventParam.Direction =
            _movedVec.x > 0 ? ScreenSwipeDirection::Right : ScreenSwipeDirection::Left;
    else
        _eventParam.Direction =
            _movedVec.y > 0 ? ScreenSwipeDirection::Up : ScreenSwipeDirection::Down;
    _eventParam.BeginPos = {_beginPos.x, _beginPos.y};
    EventManager::Instance().TriggerEvent(EventManager::Keys::PetSceneSwiped, &_eventParam);
}

}  // namespace tolvaro
