/*
 * Plays the fire ball attack as a chain of callbacks. Fire stores the outcome, the target and the
 * callbacks in members, and the end of each animation starts the next step: the attacker fires,
 * the defence and the ball appear, Impact shows the outcome, and a wait leads to the finish
 * callback. PlayOnce and After are the links of that chain, and both drop the step when the
 * component is gone. The members hold one attack at a time, so Fire must not be called again
 * before the last one has finished.
 */
#include "island/AttackAnimController.h"

#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/ui/Animator.h"
#include "ui/AudioManager.h"
#include "ui/EffectManager.h"
#include "ui/SpineHelper.h"

namespace tolvaro {
namespace {
constexpr const char* kTag = "AttackAnimController";
constexpr const char* kAttacker = "Effect/Prefab/morvane_anim";
constexpr const char* kFireBall = "Effect/Prefab/morvane_fireball_anim";
constexpr const char* kPetShield = "Effect/Prefab/PetShield";
constexpr const char* kPetAttack = "Effect/Prefab/PetAttack";
// The animation node sits this far above the bottom of the view; the attacker below it.
constexpr float kAnimAboveBottom = 0.75f;
constexpr float kAttackerY = -0.7f;
// The pet's own attack is drawn over the island.
constexpr int kPetOrder = 9;

void Show(const Handle<Node>& node, bool shown) {
    if (Node* n = node.Get())
        n->SetActive(shown);
}

// Sets the local position to the offset between the two world points, which holds while the parent
// is neither scaled nor rotated. With the parent at (0, -4.25) and a target at (1, 2), the local
// position is (1, 6.25).
void PlaceAt(Node& node, Vector3 world) {
    // The object hangs under the animation node; the target is a world point.
    Vector3 parent = node.parent() ? WorldPosition(*node.parent()) : Vector3{};
    node.transform().position = {world.x - parent.x, world.y - parent.y, 0};
}
}  // namespace

AttackAnimController* AttackAnimController::Create(Node& parent) {
    Node* made = EffectManager::Instance().getEffectObject(kTemplate, &parent);
    if (!made) {
        Log::Error(kTag, "Create(): no template " + std::string(kTemplate));
        return nullptr;
    }
    return &made->AddComponent<AttackAnimController>();
}

void AttackAnimController::Awake() {
    _anim = Handle<Node>(node().Find("anim"));
    _shield = Handle<Node>(node().Find("shield"));
    _success = Handle<Node>(node().Find("success"));
    Show(_success, false);
    Show(_shield, false);
    Node* anim = _anim.Get();
    if (!anim) {
        Log::Error(kTag, "Awake(): the template has no anim node");
        return;
    }
    const Camera* camera = Camera::main();
    // The orthographic size is half the height of the view, so with the camera at y 0 the bottom
    // edge lies at minus that size. A size of 5 gives 0.75 - 5 = -4.25.
    anim->transform().position.y = kAnimAboveBottom - (camera ? camera->orthographicSize : 0);
    if (Node* attacker = EffectManager::Instance().getEffectObject(kAttacker, anim)) {
        attacker->transform().position.y = kAttackerY;
        _attacker = Handle<Node>(attacker);
        SpineHelper::playAnim(attacker, 0, "morvane_attack_idle", true);
    }
    if (Node* ball = EffectManager::Instance().getEffectObject(kFireBall, anim)) {
        // Stays hidden until Fire has put it on a target.
        ball->SetActive(false);
        _fireBall = Handle<Node>(ball);
    }
}

// The functions passed in capture a bare this, so the handle is checked before they run; without
// it a late timer would touch a destroyed component.
void AttackAnimController::After(double seconds, std::function<void()> fn) {
    Handle<AttackAnimController> self(this);
    _timers.push_back(Timer::Delay(seconds, [self, fn = std::move(fn)] {
        if (self)
            fn();
    }));
}

void AttackAnimController::PlayOnce(Node* target, const std::string& anim,
                                    std::function<void()> then) {
    auto* skeleton = target ? target->GetComponent<SkeletonAnimation>() : nullptr;
    if (!skeleton || !skeleton->HasAnimation(anim)) {
        Log::Warning(kTag, "PlayOnce(): no animation " + anim);
        After(0, std::move(then));
        return;
    }
    Handle<AttackAnimController> self(this);
    SpineHelper::playAnim(skeleton, 0, anim, false, [self, then = std::move(then)] {
        if (self)
            then();
    });
}

void AttackAnimController::Fire(Vector3 target, bool succeeded, bool shieldByPet,
                                std::function<void()> onAttacked,
                                std::function<void()> onFinished) {
    // The lambdas below run after their step's animation, when the parameters are gone, so they
    // read the members.
    _attackSucceeded = succeeded;
    _shieldByPet = shieldByPet;
    _target = target;
    _onAttacked = std::move(onAttacked);
    _onFinished = std::move(onFinished);
    Show(_attacker, true);
    AudioManager::Instance().playEffectSound("fireball_fire");
    PlayOnce(_attacker.Get(), "morvane_attack_fire", [this] {
        if (!_attackSucceeded) {
            // The defence rises while the ball is on its way.
            if (_shieldByPet) {
                if (Node* anim = _anim.Get())
                    if (Node* pet = EffectManager::Instance().getEffectObject(kPetShield, anim)) {
                        PlaceAt(*pet, _target);
                        pet->SetAsFirstSibling();
                        // The node may be gone before its animation ends, so the lambda finds it
                        // again through a handle and not through the pointer.
                        Handle<Node> petHandle(pet);
                        PlayOnce(pet, "pet_skill", [petHandle] {
                            if (Node* p = petHandle.Get())
                                Node::Destroy(*p);
                        });
                    }
            } else if (Node* shield = _shield.Get()) {
                PlaceAt(*shield, _target);
                shield->SetActive(true);
                SpineHelper::playAnim(shield, 0, "dunchuxian", false);
            }
        }
        Node* ball = _fireBall.Get();
        if (ball) {
            // The ball is put on the target at once: no code here moves it along a path, and the
            // end of its animation counts as the impact.
            PlaceAt(*ball, _target);
            ball->SetActive(true);
        }
        AudioManager::Instance().playEffectSound("fireball_fly");
        PlayOnce(ball, "attack", [this] {
            Show(_fireBall, false);
            Impact();
            // The wait is counted from the impact. A plain shield starts to break at 0.35 s and
            // the finish comes at 1.0 s, which leaves 0.65 s for the break to be seen.
            const double wait = _attackSucceeded ? kFinishSuccess
                                : _shieldByPet   ? kFinishPetShield
                                                 : kFinishShield;
            After(wait, [this] {
                // Moved into a local first, so the function stays alive during the call even if it
                // starts another Fire that overwrites the member.
                if (auto done = std::move(_onFinished))
                    done();
            });
        });
    });
}

// A hit runs the attacked callback within this call, before the finish wait begins; a blocked
// attack does not run it. Only the plain shield is broken here, since the pet's effect is
// destroyed when its own animation ends.
void AttackAnimController::Impact() {
    if (_attackSucceeded) {
        AudioManager::Instance().playEffectSound("fireball_blast");
        if (Node* success = _success.Get()) {
            PlaceAt(*success, _target);
            success->SetActive(true);
        }
        if (auto attacked = std::move(_onAttacked))
            attacked();
        return;
    }
    AudioManager::Instance().playEffectSound("attack_defense");
    if (Node* shield = _shield.Get(); shield && !_shieldByPet) {
        if (Node* blast = shield->Find("baozha"))
            blast->SetActive(true);
        After(kShieldBreakDelay, [this] {
            if (Node* s = _shield.Get())
                if (auto* skeleton = s->GetComponent<SkeletonAnimation>()) {
                    // Takes the shield's rising animation off track 0, so that the breaking one
                    // starts from an empty track.
                    skeleton->ClearTrack(0);
                    skeleton->SetAnimation(0, "dunsui", false);
                }
        });
    }
}

void AttackAnimController::ShowPetAttackAnim(std::function<void()> callback) {
    Node* anim = _anim.Get();
    Node* pet = anim ? EffectManager::Instance().getEffectObject(kPetAttack, anim) : nullptr;
    // Played before the check, so the sound is heard even when the effect could not be made.
    AudioManager::Instance().playEffectSound("pet_shark_skill");
    if (!pet) {
        After(0, std::move(callback));
        return;
    }
    pet->drawOrder().order = kPetOrder;
    Handle<Node> petHandle(pet);
    PlayOnce(pet, "pet_skill", [petHandle, callback = std::move(callback)] {
        if (Node* p = petHandle.Get())
            Node::Destroy(*p);
        if (callback)
            callback();
    });
}

}  // namespace tolvaro
