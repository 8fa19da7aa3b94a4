#pragma once

#include "core/IScene.h"

namespace tolvaro {

// The pet room; raises "OnEnterPetScene" when entered and "OnExitPetScene" when left.
class PetScene : public SceneBase {
  public:
    PetScene() : SceneBase(SceneType::Pet) {}
    void OnPrepareEnter(const Args&) override { EnterReady(); }
    void OnEnter(IScene* prevScene) override;
    void OnEnterOver(SceneType) override {}
    void OnPrepareLeave() override { LeaveReady(); }
    void OnLeave() override;
};

}  // namespace tolvaro
