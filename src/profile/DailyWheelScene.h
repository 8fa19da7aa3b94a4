#pragma once

#include "core/IScene.h"

namespace tolvaro {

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
};

}  // namespace tolvaro
