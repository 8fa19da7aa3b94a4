#pragma once

#include <memory>
#include <optional>

#include "core/IScene.h"
#include "engine/Object.h"
#include "engine/ScopedConnection.h"
#include "engine/Timer.h"
#include "model/TargetInfo.h"
#include "ui/UIPopupBase.h"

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
    // The target's island is built, before the manager takes it.
    virtual void OnIslandLoaded() {}

  private:
    void InitIsland();
    void ReleaseManager();

    std::optional<TargetInfo> _target;
    Handle<TargetIslandManagerBase> _manager;
    // The loader's and the island manager's callbacks, which cannot be taken back, end with it.
    CallbackGuard _guard;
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

// Another player's island to look at. Its second argument, the popup the visit came from
// (none from a leaderboard row), hides with its mask while the island shows and comes back
// when the visit ends.
class VisitScene : public TargetSceneBase {
  public:
    VisitScene() : TargetSceneBase(SceneType::Visit) {}

    void OnPrepareEnter(const Args& args) override;
    void OnLeave() override;
    UIPopupBase* FromPopup() const { return fromPopup.Get(); }

  protected:
    TargetIslandManagerBase* CreateManager() override;
    void OnIslandLoaded() override;

  private:
    void ShowFromPopup(bool show);

    Handle<UIPopupBase> fromPopup;
};

}  // namespace tolvaro
