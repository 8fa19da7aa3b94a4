#pragma once

#include <memory>
#include <optional>

#include "core/IScene.h"
#include "island/TargetInfo.h"

namespace tolvaro {

// The scenes on another player's island: attack, raid and visit. They take the target as
// their first argument, load its island and then report ready; they may be left at once and
// release themselves when left, so every visit builds anew.
class TargetSceneBase : public SceneBase {
  public:
    void OnPrepareEnter(const Args& args) override;
    void OnEnter(IScene* prevScene) override;
    void OnEnterOver(SceneType prevSceneType) override;
    void OnPrepareLeave() override;
    void OnLeave() override;

    const std::optional<TargetInfo>& Target() const { return _target; }

  protected:
    explicit TargetSceneBase(SceneType type) : SceneBase(type) {}

  private:
    std::optional<TargetInfo> _target;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

class AttackScene : public TargetSceneBase {
  public:
    AttackScene() : TargetSceneBase(SceneType::Attack) {}
};

class RaidScene : public TargetSceneBase {
  public:
    RaidScene() : TargetSceneBase(SceneType::Raid) {}
};

class VisitScene : public TargetSceneBase {
  public:
    VisitScene() : TargetSceneBase(SceneType::Visit) {}
};

}  // namespace tolvaro
