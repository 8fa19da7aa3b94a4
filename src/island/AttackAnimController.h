#pragma once

#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/Timer.h"

namespace tolvaro {

// The attacker at the bottom of the attack screen and its fire ball: the attacker fires, the
// ball flies to the building, and the building is hit or a shield (the player's or a pet's)
// blocks it. Runs on the object made from "Effect/Prefab/attack_anim", whose "anim" node holds
// the attacker and the ball, "shield" the shield and "success" the hit effect.
class AttackAnimController : public Component {
  public:
    static constexpr const char* kTemplate = "Effect/Prefab/attack_anim";
    // The wait after the impact before the result: hit, pet shield, plain shield.
    static constexpr double kFinishSuccess = 0.8;
    static constexpr double kFinishPetShield = 2.0;
    static constexpr double kFinishShield = 1.0;
    static constexpr double kShieldBreakDelay = 0.35;

    // Makes the object from its template under `parent`; null (logged) without the template.
    static AttackAnimController* Create(Node& parent);

    // `onAttacked` runs at the impact of a hit, `onFinished` once at the end on every path.
    void Fire(Vector3 target, bool succeeded, bool shieldByPet, std::function<void()> onAttacked,
              std::function<void()> onFinished);
    // The pet's own attack after the ball: `callback` once when it has played.
    void ShowPetAttackAnim(std::function<void()> callback);

    Node* Attacker() const { return _attacker.Get(); }
    Node* FireBall() const { return _fireBall.Get(); }
    Node* Shield() const { return _shield.Get(); }
    Node* SuccessEffect() const { return _success.Get(); }

  protected:
    void Awake() override;

  private:
    void Impact();
    // Plays `anim` once on the node's skeleton and then `then`, also when it has no such
    // animation, so that the sequence never stalls.
    void PlayOnce(Node* node, const std::string& anim, std::function<void()> then);
    void After(double seconds, std::function<void()> fn);

    Handle<Node> _anim;
    Handle<Node> _shield;
    Handle<Node> _success;
    Handle<Node> _attacker;
    Handle<Node> _fireBall;
    bool _attackSucceeded = false;
    bool _shieldByPet = false;
    Vector3 _target;
    std::function<void()> _onAttacked;
    std::function<void()> _onFinished;
    std::vector<TimerHandle> _timers;
};

}  // namespace tolvaro
