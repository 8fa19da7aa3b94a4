#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Object.h"
#include "island/AttackIslandManager.h"
#include "model/HPlayer.h"
#include "ui/UIBase.h"

namespace tolvaro {

class Animator;
class Text;

// The attack screen's panel: whose island is under attack, the bet badge, the friends and
// revenge buttons that open the target-switch list, and the place the result card opens in.
// Arguments: target (TargetInfo), switch action (SwitchTarget), origin player (HPlayer), and
// the attack manager that keeps the random target while the player looks at other targets
// (AttackIslandManager*). The result card's OK leads back; the manager hands it its action.
class AttackPanelController : public UIPanelBase {
  public:
    static constexpr std::string_view ClassName = "AttackPanelController";
    using SwitchTarget = std::function<void(const TargetInfo&, TargetType)>;

    void Open(const Args& args) override;
    void RefreshTarget(const TargetInfo& target);
    void HideTop();
    // The attack is over: the result object shows and the result card opens over it (its OK
    // runs the result-OK action).
    void OnAttackOver(const std::function<void()>& showResult);
    // Bound to the friends and revenge buttons; they wait for the second attack's tutorial.
    void OnFriends();
    void OnRevenge();

    const std::string& NameText() const;
    bool BetShown() const;
    const std::optional<TargetInfo>& targetInfo() const { return _targetInfo; }

  private:
    void Init();
    void OpenTargetSwitch(bool revenge);

    std::optional<TargetInfo> _targetInfo;
    SwitchTarget _onSwitchTarget;
    std::optional<HPlayer> _originTarget;
    Handle<AttackIslandManager> _manager;
    int32_t _bet = 1;
    Handle<Animator> _underAttack;
    Handle<Text> _name;
    Handle<Node> _betNode;
    Handle<Text> _betText;
    Handle<Node> _result;
};

}  // namespace tolvaro
