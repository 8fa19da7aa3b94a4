/*
 * Runs one wheel on top of a WheelRotor: the constants go in through Motion, and the rotor's
 * phases come back as ROTARYSTATE values, a rest signal and an ended flag. A spin is Start, then
 * Tick each frame with RequestStop in between. Tick returns true on the step from Decelerating to
 * Holding, and ended() turns true on the later step from Holding to Ready.
 */
#include "island/IslandWheelRotor.h"

namespace tolvaro {

WheelMotion IslandWheelRotor::Motion(double wait, double showTime) const {
    WheelMotion m;
    m.acceleration = ROTATE_ACCELERATION;
    m.topSpeed = ROTATE_STEADY_SPEED;
    m.minSpeed = ROTATE_MIN_SPEED;
    m.slowDistance = ROTATE_SLOW_DIS;
    m.extraTurns = _extraTurns;
    m.waitSeconds = wait;
    m.holdSeconds = showTime;
    m.step = WheelMotion::Step::MoveThenDecide;
    m.clock = WheelMotion::Clock::Double;
    return m;
}

void IslandWheelRotor::Start(double wait, double showTime) {
    // A new spin restarts the wheel from where it rests, with this spin's wait and hold.
    const float angle = _rotor.angle();
    _rotor = WheelRotor(Motion(wait, showTime));
    // The assignment above replaces the whole rotor, so the saved angle has to go back in before
    // Start.
    _rotor.SetAngle(angle);
    _ended = false;
    _rotor.Start();
}

bool IslandWheelRotor::Tick(double dt) {
    const WheelRotor::Phase before = _rotor.phase();
    _rotor.Tick(dt);
    const WheelRotor::Phase after = _rotor.phase();
    if (before == WheelRotor::Phase::Holding && after == WheelRotor::Phase::Ready)
        _ended = true;
    return before == WheelRotor::Phase::Decelerating && after == WheelRotor::Phase::Holding;
}

IslandWheelRotor::ROTARYSTATE IslandWheelRotor::state() const {
    switch (_rotor.phase()) {
        case WheelRotor::Phase::Ready:
            return READY;
        case WheelRotor::Phase::Waiting:
            return WAIT_TO_ROTATE;
        case WheelRotor::Phase::Accelerating:
            return ACCELERATE_ROTATE;
        case WheelRotor::Phase::Steady:
            return STEADY_ROTATE;
        case WheelRotor::Phase::Decelerating:
            return DECELERATE_ROTATE;
        case WheelRotor::Phase::Holding:
            return SHOW_RESULT;
    }
    return READY;
}

}  // namespace tolvaro
