/*
 * Aims a particle effect at a counter, sets its running time from the distance, and plays it with
 * a sound. Show drives the sequence: SetProperRotation aims once, the particles start, and their
 * stop destroys the node and runs the caller's callback. The coin and spin subclasses supply the
 * target, the angle and the sound. A custom holder has to be set before Show, since the target is
 * read during aiming.
 */
#include "ui/EffectFlyController.h"

#include <cmath>
#include <random>

#include "ui/AudioManager.h"
#include "ui/EffectManager.h"
#include "ui/Hud.h"
#include "ui/HudServices.h"

namespace tolvaro {
namespace {

constexpr double kDegrees = 180.0 / 3.14159265358979323846;
constexpr float kLifetimeJitter = 0.02f;

// Angle from the up direction to (x, y), counter-clockwise positive, in degrees.
double SignedAngleToUp(float x, float y) {
    // A flight to the right (1, 0) gives -90, one to the left (-1, 0) gives 90, and straight up
    // gives 0.
    return std::atan2(-x, y) * kDegrees;
}

float Uniform(float lo, float hi) {
    static std::mt19937 engine{std::random_device{}()};
    return std::uniform_real_distribution<float>(lo, hi)(engine);
}

}  // namespace

void EffectFlyController::ReadTemplate(const boost::json::object& fields) {
    // A missing or non-numeric field leaves the default in place.
    if (const auto* v = fields.if_contains("StandardLifeTime"); v && v->is_number())
        StandardLifeTime = static_cast<float>(v->to_number<double>());
    if (const auto* v = fields.if_contains("StandardDist"); v && v->is_number())
        StandardDist = static_cast<float>(v->to_number<double>());
}

// Bound on first use: a template builds the children after the root's components wake.
ParticleEffect* EffectFlyController::Particle() {
    if (!particle) {
        if (Node* child = node().Find("particle"))
            particle = Handle<ParticleEffect>(child->GetComponent<ParticleEffect>());
    }
    return particle.Get();
}

// Aims a single time. Without a target or particles it returns before setting _rotationSet, so a
// later call can still aim.
void EffectFlyController::SetProperRotation() {
    if (_rotationSet)
        return;
    Node* target = Target();
    ParticleEffect* particles = Particle();
    if (!target || !particles)
        return;
    const Vector3 from = WorldPosition(particles->node());
    const Vector3 to = WorldPosition(*target);
    particles->node().transform().rotation = {0, 0, RotationFor(from, to)};
    const float dx = to.x - from.x, dy = to.y - from.y;
    const float distance = std::sqrt(dx * dx + dy * dy) / EffectManager::kCanvasUnitsPerWorldUnit;
    // Travel time scales with distance: 4.43 world units against a StandardDist of 8.86 and a life
    // of 0.68 give 0.34 s, so the duration is drawn from 0.32 to 0.36. The lower bound is held at
    // 0 for very short flights.
    const float t = StandardDist > 0 ? distance / StandardDist * StandardLifeTime : 0;
    startLifetimeMin = std::max(0.0f, t - kLifetimeJitter);
    startLifetimeMax = t + kLifetimeJitter;
    particles->duration = Uniform(startLifetimeMin, startLifetimeMax);
    _rotationSet = true;
}

void EffectFlyController::Show(std::function<void()> callback) {
    Handle<Node> self(&node());
    auto end = [self, callback] {
        if (Node* n = self.Get())
            Node::Destroy(*n);
        if (callback)
            callback();
    };
    SetProperRotation();
    node().SetActive(true);
    if (ParticleEffect* particles = Particle()) {
        particles->loop = false;
        // The effect's own stop, not its notifier's: a flight shorter than a frame stops
        // before the notifier has started listening.
        particles->onStopped.AddListener(end);
        particles->node().SetActive(true);
        particles->Play();
    } else {
        // With no particles there is no stop to wait for, so the flight ends at once and plays no
        // sound.
        end();
        return;
    }
    AudioManager::Instance().playEffectSound(Sound(), false);
}

float EffectFlyCoinController::RotationFor(Vector3 from, Vector3 to) const {
    // The absolute value makes targets on the left and on the right alike: both (1, 0) and (-1, 0)
    // give 270.
    const double signedAngle = SignedAngleToUp(to.x - from.x, to.y - from.y);
    return static_cast<float>(180.0 + std::fabs(signedAngle));
}

Node* EffectFlyCoinController::Target() const {
    if (Node* holder = customCoinHolder.Get())
        return holder;
    const Hud* hud = Hud::Current();
    return hud ? hud->CoinTarget() : nullptr;
}

float EffectFlySpinController::RotationFor(Vector3 from, Vector3 to) const {
    // The angle from the flight to up is the negation of the flight's angle against up.
    const double fromFlightToUp = -SignedAngleToUp(to.x - from.x, to.y - from.y);
    return static_cast<float>(180.0 - fromFlightToUp);
}

Node* EffectFlySpinController::Target() const {
    if (Node* holder = customSpinHolder.Get())
        return holder;
    const auto& center = hudServices().slotCoinAnimCenter;
    return center ? center() : nullptr;
}

}  // namespace tolvaro
