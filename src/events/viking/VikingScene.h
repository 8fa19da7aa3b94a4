#pragma once

#include "core/IScene.h"
#include "core/SceneLeaveGuard.h"

namespace tolvaro {

// The viking slot's behaviour as other code asks about it.
class VikingSceneController : public SceneLeaveGuard {
  public:
    // Stops the viking slot's auto-spin; true iff no viking spin is in progress.
    bool canLeaveScene() override {
        autoSpin = false;
        return !spinning;
    }
    bool autoSpin = false;
    bool spinning = false;
};

// The viking slot's scene; its controller is the scene guard the HUD and the event icons ask
// from the moment it is entered until it is released.
class VikingScene : public SceneBase {
  public:
    VikingScene() : SceneBase(SceneType::Viking) {}
    void OnPrepareEnter(const Args&) override { EnterReady(); }
    void OnEnter(IScene* prevScene) override;
    void OnEnterOver(SceneType) override {}
    void OnPrepareLeave() override { LeaveReady(); }
    void OnLeave() override {}
    void Release() override;

  private:
    VikingSceneController _controller;
};

}  // namespace tolvaro
