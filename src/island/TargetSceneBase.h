#pragma once

#include <memory>
#include <optional>

#include "core/IScene.h"
#include "engine/Object.h"
#include "engine/Timer.h"
#include "island/TargetInfo.h"

namespace tolvaro {

class TargetIslandManagerBase;

// The scenes on another player's island: attack, raid and visit. They take the target as
// their first argument, build its island with their island manager and then report ready;
// they may be left at once and release themselves when left, so every visit builds anew. A
// scene entered without a usable target tells the player and goes back.
class TargetSceneBase : public SceneBase {
  public:
    ~TargetSceneBase() override;

    void OnPrepareEnter(const Args& args) override;
    void OnEnter(IScene* prevScene) override;
    void OnEnterOver(SceneType prevSceneType) override;
    void OnPrepareLeave() override;
    void OnLeave() override;
    void Release() override;

    const std::optional<TargetInfo>& Target() const { return _target; }
    TargetIslandManagerBase* Manager() const { return _manager.Get(); }

  protected:
    explicit TargetSceneBase(SceneType type) : SceneBase(type) {}
    // Makes the scene's island manager on its own node; null where the scene has none yet.
    virtual TargetIslandManagerBase* CreateManager() { return nullptr; }

  private:
    void InitIsland();
    void ReleaseManager();

    std::optional<TargetInfo> _target;
    Handle<TargetIslandManagerBase> _manager;
    // Guards the island manager's callback, which cannot be taken back.
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
    TimerHandle _initTimer;
};

class AttackScene : public TargetSceneBase {
  public:
    AttackScene() : TargetSceneBase(SceneType::Attack) {}

  protected:
    TargetIslandManagerBase* CreateManager() override;
};

class RaidScene : public TargetSceneBase {
  public:
    RaidScene() : TargetSceneBase(SceneType::Raid) {}

  protected:
    TargetIslandManagerBase* CreateManager() override;
};

class VisitScene : public TargetSceneBase {
  public:
    VisitScene() : TargetSceneBase(SceneType::Visit) {}
};

}  // namespace tolvaro
