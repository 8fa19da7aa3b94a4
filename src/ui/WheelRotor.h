#pragma once

#include <functional>

namespace tolvaro {

// How one wheel moves. Angles are in degrees and grow in the turning direction; speeds are in
// degrees per second.
struct WheelMotion {
    // The order of work inside one frame. The wheels were tuned frame by frame with their own
    // order, and changing it would move the frame on which each of them comes to rest.
    enum class Step {
        // The frame moves first, then applies the speed limits and takes the stop order; the
        // wait ends once it is overrun.
        MoveThenDecide,
        // The frame applies the speed limits and takes the stop order first (the frame that
        // takes it only plans the braking), then moves; the wait ends when none is left.
        DecideThenMove,
    };
    // The precision the wait and the hold are counted in, for the same reason.
    enum class Clock { Float, Double };

    float acceleration = 820;
    float topSpeed = 450;
    // The braking never lets the wheel crawl slower than this, so it cannot stop short.
    float minSpeed = 10;
    // The braking aims this far short of the stop and the crawl covers the rest.
    float slowDistance = 5;
    // Degrees added to the way to the stop once it is ordered (whole turns).
    float extraTurns = 720;
    double waitSeconds = 0;
    // How long the wheel holds its result before the spin is over.
    double holdSeconds = 0.4;
    Step step = Step::MoveThenDecide;
    Clock clock = Clock::Double;
};

// The continuations of one spin; each runs once.
struct WheelSpin {
    // The wheel has come to rest on its stop.
    std::function<void()> onStopped;
    // The hold is over and the wheel is ready for the next spin.
    std::function<void()> onShown;
};

// A wheel that waits, speeds up to a steady turn, and once told where to stop brakes so that it
// comes to rest exactly there after its extra turns, then holds the result. The wheel's angle
// stays where it rests between spins. Driven by `Tick` on the main thread.
class WheelRotor {
  public:
    enum class Phase { Ready, Waiting, Accelerating, Steady, Decelerating, Holding };

    explicit WheelRotor(WheelMotion motion, float angle = 0) : _motion(motion), _angle(angle) {}

    // Starts a spin from the current angle. Refused (false, the running spin untouched) until
    // the previous spin is over.
    bool Start(WheelSpin spin = {});
    // Orders the stop at `stopAngle` (taken in the steady turn, with the extra turns added).
    void StopAt(float stopAngle);
    // Comes to rest at once where the wheel stands, then holds as after a stop.
    void StopHere();
    // Drops the spin without its continuations; the wheel stands where it is.
    void Cancel();
    // Advances by one frame of `dt` seconds.
    void Tick(double dt);
    void SetAngle(float angle) { _angle = angle; }

    Phase phase() const { return _phase; }
    float angle() const { return _angle; }
    float speed() const { return _speed; }
    // The ordered stop, with the extra turns once the braking is planned.
    float stopAngle() const { return _stopAngle; }
    bool stopOrdered() const { return _stopOrdered; }
    bool busy() const { return _phase != Phase::Ready; }
    bool turning() const {
        return _phase == Phase::Accelerating || _phase == Phase::Steady ||
               _phase == Phase::Decelerating;
    }

  private:
    bool decidesFirst() const { return _motion.step == WheelMotion::Step::DecideThenMove; }
    double CountDown(double left, double dt) const;
    void Accelerate(float dt);
    void TurnSteadily(float dt);
    void PlanBraking();
    void Decelerate(float dt);
    void Hold(double dt);
    void Move(float dt);
    void ComeToRest();

    WheelMotion _motion;
    Phase _phase = Phase::Ready;
    float _angle = 0;
    float _speed = 0;
    float _deceleration = 0;
    float _stopAngle = 0;
    bool _stopOrdered = false;
    double _waitLeft = 0;
    double _holdLeft = 0;
    WheelSpin _spin;
};

}  // namespace tolvaro
