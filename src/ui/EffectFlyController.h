#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Widgets.h"

namespace tolvaro {

// A particle flight from where it is won to the counter that receives it. The particles are
// aimed at the target once and live just long enough to reach it at their designed speed; when
// they stop, the effect's object is destroyed and the caller's callback runs.
// Template fields: "StandardLifeTime", "StandardDist"; the particles are the child "particle".
class EffectFlyController : public Component, public TemplateComponent {
  public:
    Handle<ParticleEffect> particle;
    float StandardLifeTime = 0.68f;
    float StandardDist = 8.86f;
    // The start lifetime range the aiming chose (seconds).
    float startLifetimeMin = 0;
    float startLifetimeMax = 0;

    void Show(std::function<void()> callback);
    void SetProperRotation();
    bool rotationSet() const { return _rotationSet; }
    void ReadTemplate(const boost::json::object& fields) override;

    // Rotation about the view axis that points the particles from `from` to `to`.
    virtual float RotationFor(Vector3 from, Vector3 to) const = 0;

    ParticleEffect* Particle();

  protected:
    virtual Node* Target() const = 0;
    virtual const char* Sound() const = 0;

  private:
    bool _rotationSet = false;
};

class EffectFlyCoinController : public EffectFlyController {
  public:
    Handle<Node> customCoinHolder;
    void setCoinHolder(Node* holder) { customCoinHolder = Handle<Node>(holder); }
    // 180° plus the unsigned angle between the flight and the up direction.
    float RotationFor(Vector3 from, Vector3 to) const override;

  protected:
    Node* Target() const override;
    const char* Sound() const override { return "coin_fly"; }
};

class EffectFlySpinController : public EffectFlyController {
  public:
    Handle<Node> customSpinHolder;
    EffectFlySpinController() { StandardDist = 5.86f; }
    void setSpinHolder(Node* holder) { customSpinHolder = Handle<Node>(holder); }
    // 180° minus the signed angle from the flight to the up direction (counter-clockwise
    // positive), the mirror image of the coin flight for targets on the right.
    float RotationFor(Vector3 from, Vector3 to) const override;

  protected:
    Node* Target() const override;
    const char* Sound() const override { return "collect_spin"; }
};

}  // namespace tolvaro
