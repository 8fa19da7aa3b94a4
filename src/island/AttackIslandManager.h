#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/Timer.h"
#include "island/TargetIslandManagerBase.h"

namespace tolvaro {

class QKS2CAttack;

enum class TargetType : int32_t { Random = 0, Friends = 1, Revenge = 2 };

// One attack on another player's island: a target button on every attackable building, one
// attack request per scene, the coins credited when the server answers, the fire ball, the
// result card and the way back to the slot. Every failure leaves the player a way back.
class AttackIslandManager : public TargetIslandManagerBase {
  public:
    // Fire ball and outcome before the result opens: success, pet shield, plain shield.
    static constexpr double kFireSeconds = 1.2;
    static constexpr double kFinishSuccess = 0.8;
    static constexpr double kFinishPetShield = 2.0;
    static constexpr double kFinishShield = 1.0;
    static constexpr int kNoticeTimeout = -200;

    void OnShow() override;
    void OnAttack(int32_t buildingType);
    // Another target chosen on the attack screen; the same player again changes nothing.
    void OnSwitchTarget(const TargetInfo& target, TargetType type);
    // Called with the new target when a switch happens; the island reload hangs off it.
    std::function<void(const TargetInfo&, TargetType)> onTargetSwitched;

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
    TargetType targetType = TargetType::Random;
    int64_t CreditedCoins() const { return _credited; }

  protected:
    void InitIsland() override;
    void OnDestroy() override;

  private:
    void ShowAttackButtons(bool show) { _buttonsShown = show; }
    void OnAttackResponse(uint64_t ticket, const std::shared_ptr<QKS2CAttack>& reply);
    void OnAttackTimeout(uint64_t ticket);
    // The request is over without an attack: the player is told and may leave.
    void FailBack(int noticeCode);
    void Finish(const std::shared_ptr<QKS2CAttack>& reply);
    void After(double seconds, std::function<void()> fn);

    std::array<bool, IslandData::kBuildingCount> _buttons{};
    bool _buttonsShown = false;
    int32_t _attackingType = -1;
    uint64_t _ticket = 0;
    int64_t _credited = 0;
    std::vector<TimerHandle> _timers;
    std::optional<TargetInfo> _randomTargetInfo;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace tolvaro
