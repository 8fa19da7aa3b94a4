#pragma once

#include "core/IScene.h"
#include "core/SceneLeaveGuard.h"
#include "engine/Object.h"

namespace tolvaro {

class PetSceneController;

// The pet room. Preparing to enter makes the node "PetSceneController" with its controller;
// entering places the scene template "PetScene" of the "Pet" group under it (when there is
// one), hides the HUD, opens the pet screen, hands it to the controller and raises
// "OnEnterPetScene"; leaving raises "OnExitPetScene", shows the HUD again and releases the
// scene, which closes the screen and destroys the controller. While entered the scene is the
// one the HUD's buttons ask before they leave it: not while a pet animation runs.
class PetScene : public SceneBase, public SceneLeaveGuard {
  public:
    PetScene() : SceneBase(SceneType::Pet) {}
    ~PetScene() override;
    void OnPrepareEnter(const Args&) override;
    void OnEnter(IScene* prevScene) override;
    void OnEnterOver(SceneType) override {}
    void OnPrepareLeave() override { LeaveReady(); }
    void OnLeave() override;
    void Release() override;
    bool canLeaveScene() override;

    PetSceneController* petSceneController() const { return _controller.Get(); }

  private:
    void ReleaseController();

    Handle<PetSceneController> _controller;
};

}  // namespace tolvaro
