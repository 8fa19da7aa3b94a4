#pragma once

#include "core/IScene.h"
#include "engine/Object.h"

namespace tolvaro {

class VikingSceneController;

// The viking quest's scene (Viking, 256). Preparing to enter makes the node
// "VikingSceneController" with its controller; entering checks the event (open, version,
// island range), places the scene template "VikingQuestScene" of "ActivityCommon" and the
// event's own "VikingQuestSlot", "Background" and "Front", hides the HUD and makes the
// controller the scene guard. A failed check or a missing template sends the player back once
// entering is over. Leaving shows the HUD again, restores the island music and releases the
// controller.
class VikingScene : public SceneBase {
  public:
    VikingScene() : SceneBase(SceneType::Viking) {}
    ~VikingScene() override;
    void OnPrepareEnter(const Args&) override;
    void OnEnter(IScene* prevScene) override;
    void OnEnterOver(SceneType) override;
    void OnPrepareLeave() override { LeaveReady(); }
    void OnLeave() override;
    void Release() override;

    VikingSceneController* vikingSceneController() const { return _controller.Get(); }
    bool needGoBack() const { return _needGoBack; }

  private:
    void Enter();
    void ReleaseController();

    Handle<VikingSceneController> _controller;
    bool _needGoBack = false;
};

}  // namespace tolvaro
