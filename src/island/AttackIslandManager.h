#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "island/TargetIslandManagerBase.h"

namespace tolvaro {

class AttackAnimController;
class AttackPanelController;
class IslandTargetButton;
class QKS2CAttack;

enum class TargetType : int32_t { Random = 0, Friends = 1, Revenge = 2 };

// One attack on another player's island: a target button on every attackable building, one
// attack request per scene, the coins credited when the server answers, the fire ball, the
// result card and the way back to the slot. A request that ends without an attack brings the
// buttons back, so the player may tap again.
class AttackIslandManager : public TargetIslandManagerBase {
  public:
    static constexpr int kNoticeTimeout = -200;

    // Opens the attack panel and puts the attacker at the bottom of the view.
    void OnShow() override;
    // A tap on a building's target button.
    void OnAttack(int32_t buildingType);
    // Another target chosen on the attack screen: its island is loaded and replaces the
    // current one, and the next attack goes against it. The same player again changes nothing.
    void OnSwitchTarget(const TargetInfo& target, TargetType type);
    void OnExit() override;

    // The random target kept while the player looks at friends and revenge targets.
    const std::optional<TargetInfo>& getRandomTargetInfo() const { return _randomTargetInfo; }
    void setRandomTargetInfo(const TargetInfo& target) { _randomTargetInfo = target; }
    std::optional<HPlayer> getRandomTarget() const {
        return _randomTargetInfo ? _randomTargetInfo->target : std::nullopt;
    }
    // Keeps the current target as the random one when none is kept yet.
    void initWithOriginTargetInfo() {
        if (!_randomTargetInfo && _targetInfo)
            _randomTargetInfo = _targetInfo;
    }
    void Release() override;

    // Which target buttons show (attackable buildings), by building type.
    const std::array<bool, IslandData::kBuildingCount>& AttackButtons() const { return _buttons; }
    bool ButtonsShown() const { return _buttonsShown; }
    // The island's target button of a building type, or null.
    IslandTargetButton* AttackButton(int32_t buildingType) const;
    AttackPanelController* attackPanel() const { return _attackPanel.Get(); }
    // Which of the two attack lessons this scene plays: 0 none, 1 the first, 2 the second.
    int guidingState() const { return _guidingState; }
    AttackAnimController* attackAnim() const { return _attackAnim.Get(); }
    // A target switch is loading its island.
    bool Switching() const { return _switchLoader.Get() != nullptr; }
    TargetType targetType = TargetType::Random;
    int64_t CreditedCoins() const { return _credited; }

  protected:
    void InitIsland() override;
    IslandMode Mode() const override { return IslandMode::Attack; }

  private:
    void ShowAttackButtons(bool show);
    void SetUpAttackButtons();
    void OnCannonFinished(const std::shared_ptr<QKS2CAttack>& reply);
    void OnAttackResponse(const std::shared_ptr<QKS2CAttack>& reply);
    void OnAttackTimeout();
    // The request ended without an attack: the buttons come back for another tap.
    void GiveButtonsBack();
    void Finish(const std::shared_ptr<QKS2CAttack>& reply);
    // While an attack lesson is open, the hand points at the last damaged attackable
    // building's button, or else at the last button shown.
    void CheckGuide();
    // A tap finishes the open attack lesson and takes the hand away.
    void FinishGuide();

    std::array<bool, IslandData::kBuildingCount> _buttons{};
    bool _buttonsShown = false;
    int32_t _attackingType = -1;
    int _guidingState = 0;
    int64_t _credited = 0;
    std::optional<TargetInfo> _randomTargetInfo;
    std::vector<Handle<IslandTargetButton>> _buttonNodes;
    Handle<AttackPanelController> _attackPanel;
    Handle<AttackAnimController> _attackAnim;
    Handle<TargetIslandLoader> _switchLoader;
};

}  // namespace tolvaro
