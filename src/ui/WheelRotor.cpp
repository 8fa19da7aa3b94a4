/*
 * Runs a wheel's spin as a state machine advanced one phase step per Tick: wait, speed up, turn
 * steadily, brake, hold, ready. Start fills the counters and callbacks, StopAt only leaves an
 * order that the steady turn picks up, and both continuations are fired from inside the phase
 * changes. The two step orders share the same code, each move being placed before or after the
 * decisions.
 */
#include "ui/WheelRotor.h"

#include <cmath>
#include <utility>

namespace tolvaro {
namespace {

float Wrap(float angle) {
    // fmod keeps the sign of its argument, so -30 stays -30 here and becomes 330 below.
    const float a = std::fmod(angle, 360.0f);
    return a < 0 ? a + 360.0f : a;
}

}  // namespace

bool WheelRotor::Start(WheelSpin spin) {
    if (busy())
        return false;
    _spin = std::move(spin);
    _phase = Phase::Waiting;
    _speed = 0;
    _deceleration = 0;
    _stopOrdered = false;
    _waitLeft = _motion.waitSeconds;
    _holdLeft = _motion.holdSeconds;
    return true;
}

// The order may come during the wait or the speeding up and is kept until the steady turn. It has
// to follow Start, which clears an earlier one.
void WheelRotor::StopAt(float stopAngle) {
    _stopAngle = stopAngle;
    _stopOrdered = true;
}

void WheelRotor::StopHere() {
    if (busy())
        ComeToRest();
}

void WheelRotor::Cancel() {
    _phase = Phase::Ready;
    _speed = 0;
    _deceleration = 0;
    _stopOrdered = false;
    _spin = {};
}

double WheelRotor::CountDown(double left, double dt) const {
    // Single precision counts exactly as a float would: a double holds the float difference
    // before it is rounded back.
    if (_motion.clock == WheelMotion::Clock::Float)
        return static_cast<float>(static_cast<float>(left) - static_cast<float>(dt));
    return left - dt;
}

void WheelRotor::Tick(double dt) {
    switch (_phase) {
        case Phase::Ready:
            return;
        case Phase::Waiting:
            _waitLeft = CountDown(_waitLeft, dt);
            // This frame only ends the wait; the speed starts to grow on the next Tick.
            if (_waitLeft < 0 || (decidesFirst() && _waitLeft == 0))
                _phase = Phase::Accelerating;
            return;
        case Phase::Accelerating:
            Accelerate(static_cast<float>(dt));
            return;
        case Phase::Steady:
            TurnSteadily(static_cast<float>(dt));
            return;
        case Phase::Decelerating:
            Decelerate(static_cast<float>(dt));
            return;
        case Phase::Holding:
            Hold(dt);
            return;
    }
}

void WheelRotor::Move(float dt) {
    _angle = Wrap(_angle + _speed * dt);
}

void WheelRotor::Accelerate(float dt) {
    _speed += _motion.acceleration * dt;
    if (!decidesFirst())
        Move(dt);
    // At speed 445 with acceleration 820, a frame of 0.02 s reaches 461.4. Moving first covers
    // about 9.23 degrees, deciding first caps the speed at 450 and covers 9.
    if (_speed >= _motion.topSpeed) {
        _speed = _motion.topSpeed;
        _phase = Phase::Steady;
    }
    if (decidesFirst())
        Move(dt);
}

void WheelRotor::TurnSteadily(float dt) {
    if (!decidesFirst())
        Move(dt);
    if (_stopOrdered) {
        PlanBraking();
        return;
    }
    if (decidesFirst())
        Move(dt);
}

void WheelRotor::PlanBraking() {
    _stopOrdered = false;
    _phase = Phase::Decelerating;
    if (_stopAngle < _angle)
        _stopAngle += 360;
    _stopAngle += _motion.extraTurns;
    // Constant braking from speed v over distance d needs v * v / (2 * d). From angle 300 at speed
    // 450 to stop 90: the stop becomes 450, then 1170 with the extra turns, d is 1170 - 300 - 5 =
    // 865, and the result is about 117.
    _deceleration = _speed * _speed / (2 * (_stopAngle - _angle - _motion.slowDistance));
}

void WheelRotor::Decelerate(float dt) {
    _speed -= _deceleration * dt;
    // The braking never makes the angle wrap: the stop lies beyond 360 on purpose.
    if (!decidesFirst())
        _angle += _speed * dt;
    // Zero deceleration marks the crawl, so the clamp happens once and the speed then stays at the
    // minimum until the stop is reached.
    if (_speed < _motion.minSpeed && _deceleration != 0) {
        _speed = _motion.minSpeed;
        _deceleration = 0;
    }
    if (decidesFirst())
        _angle += _speed * dt;
    if (_angle >= _stopAngle) {
        _angle = _stopAngle;
        ComeToRest();
    }
}

void WheelRotor::ComeToRest() {
    _speed = 0;
    _deceleration = 0;
    _phase = Phase::Holding;
    // The callback is taken out of the spin before it runs, so a second StopHere during the hold
    // does not call it again.
    if (auto stopped = std::move(_spin.onStopped)) {
        _spin.onStopped = nullptr;
        stopped();
    }
}

void WheelRotor::Hold(double dt) {
    _holdLeft = CountDown(_holdLeft, dt);
    if (_holdLeft > 0)
        return;
    // The phase is Ready and the old callback cleared before the call, so the callback can start
    // the next spin without its new continuations being wiped.
    _phase = Phase::Ready;
    if (auto shown = std::move(_spin.onShown)) {
        _spin.onShown = nullptr;
        shown();
    }
}

}  // namespace tolvaro
