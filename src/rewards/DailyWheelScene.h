#pragma once

#include "core/IScene.h"
#include "engine/Object.h"

namespace tolvaro {

class QKDailyWheelController;

// Opens the wheel's screen while the scene is shown and closes it when the scene goes.
class DailyWheelSceneController {
  public:
    void Show();
    void Release();
    // The screen lets the player leave (no spin or collect under way).
    bool canLeave() const;
    QKDailyWheelController* Screen() const { return _screen.Get(); }

  private:
    Handle<QKDailyWheelController> _screen;
};

// The daily wheel's scene; raises "OnEnterDailyWheel" when entered and "OnExitDailyWheel"
// when left.
class DailyWheelScene : public SceneBase {
  public:
    DailyWheelScene() : SceneBase(SceneType::DailyWheel) {}
    void OnPrepareEnter(const Args&) override { EnterReady(); }
    void OnEnter(IScene* prevScene) override;
    void OnEnterOver(SceneType) override {}
    void OnPrepareLeave() override { LeaveReady(); }
    void OnLeave() override;
    void Release() override;
    bool canLeave() const { return _controller.canLeave(); }
    const DailyWheelSceneController& controller() const { return _controller; }

  private:
    DailyWheelSceneController _controller;
};

}  // namespace tolvaro
