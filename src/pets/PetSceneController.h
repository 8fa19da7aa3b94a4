#pragma once

#include "core/EventParams.h"
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"

namespace tolvaro {

class PetUIController;

// The pet scene's swipes and its pet screen. Each frame it follows the primary pointer from
// where it went down; once the pointer has moved farther than MoveSensitivity (7 % of the
// screen's height) one "PetSceneSwiped" is raised, horizontal when the move is at least as wide
// as it is high (Right for a move to the right, else Left), vertical otherwise (Up for a move
// upwards, else Down), and the pointer is not followed again until it goes down anew. Only a
// press on the pet screen, or on nothing the UI draws, is followed: a press on a popup opened
// over the scene (the pet store, a tip) is that popup's, and swiping on it leaves the row alone.
class PetSceneController : public Component {
  public:
    static constexpr float kSensitivityOfHeight = 0.07f;

    void setPetUIController(PetUIController* screen);
    PetUIController* petUIController() const { return _petUIController.Get(); }
    // The screen lets the player leave (no animation under way).
    bool canLeaveScene() const;
    // Forgets the screen, closes it and destroys the controller's node.
    void Release();

    float moveSensitivity() const { return MoveSensitivity; }
    bool touching() const { return _touching; }

  protected:
    void Awake() override;
    void Update() override;

  private:
    // The topmost target under the pointer is the pet screen's or there is none.
    bool PressedOnScene() const;

    Handle<PetUIController> _petUIController;
    float MoveSensitivity = 0;
    Vector2 _beginPos{};
    Vector2 _currPos{};
    Vector2 _movedVec{};
    bool _touching = false;
    // One parameter record for every swipe, as the listeners expect.
    SwipingScreenEventParam _eventParam;
};

}  // namespace tolvaro
