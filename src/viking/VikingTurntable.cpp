/*
 * Drives the bonus wheel on top of a WheelRotor, which does the turning, while this code picks the
 * stop and the moment to order it. Start() finds the segment, Tick() counts the time until
 * OrderStop(), and the rotor's onShown callback leads to Shown(), which reports the result.
 * Regress() is a separate motion that Tick() runs instead of the rotor's own.
 */
#include "viking/VikingTurntable.h"

#include <cmath>
#include <utility>

namespace tolvaro {
namespace {

// fmod keeps the sign of its input, so a negative rest is lifted by a full turn: -22.5 becomes
// 337.5.
float Wrap(float angle) {
    float a = std::fmod(angle, 360.0f);
    return a < 0 ? a + 360.0f : a;
}

}  // namespace

std::optional<int> VikingTurntable::SegmentOf(int rewardIndex) {
    for (int i = 0; i < gridCount; ++i)
        if (resultArr[static_cast<size_t>(i)] == rewardIndex)
            return i;
    return std::nullopt;
}

// Entry 5 sits in segment 2, so its stop is 360 - (-22.5 + 90 + 22.5) = 270 degrees.
float VikingTurntable::StopAngleOf(int seg) {
    return 360.0f - (originOffset + 45.0f * static_cast<float>(seg) + 22.5f);
}

// Counts from the far end of the turn: 270 gives 2, 337.5 gives 1 and 0 gives 8. Tick() uses the
// number just to notice a change.
int VikingTurntable::SegmentAt(float angle) {
    return static_cast<int>(std::ceil((360.0f - Wrap(angle)) / 45.0f));
}

WheelMotion VikingTurntable::Motion() {
    WheelMotion m;
    m.acceleration = ROTATE_ACCELERATION;
    m.topSpeed = ROTATE_STEADY_SPEED;
    m.minSpeed = ROTATE_MIN_SPEED;
    m.slowDistance = ROTATE_SLOW_DIS;
    m.extraTurns = 720;
    m.waitSeconds = 0;
    m.holdSeconds = resultWaitingTime;
    m.step = WheelMotion::Step::DecideThenMove;
    m.clock = WheelMotion::Clock::Float;
    return m;
}

VikingTurntable::ROTARYSTATE VikingTurntable::state() const {
    if (regressing)
        return ROTARYSTATE::REGRESS;
    switch (rotor.phase()) {
        case WheelRotor::Phase::Ready:
            return ROTARYSTATE::READY;
        case WheelRotor::Phase::Waiting:
            return ROTARYSTATE::WAIT_TO_ROTATE;
        case WheelRotor::Phase::Accelerating:
            return ROTARYSTATE::ACCELERATE_ROTATE;
        case WheelRotor::Phase::Steady:
            return ROTARYSTATE::STEADY_ROTATE;
        case WheelRotor::Phase::Decelerating:
            return ROTARYSTATE::DECELERATE_ROTATE;
        case WheelRotor::Phase::Holding:
            return ROTARYSTATE::SHOW_RESULT;
    }
    return ROTARYSTATE::READY;
}

void VikingTurntable::Start(int rewardIndex, std::function<void(bool)> onShown) {
    _onShown = std::move(onShown);
    segment = SegmentOf(rewardIndex);
    regressing = false;
    spinTime = 0;
    stopKnown = false;
    stoppedOnSegment = true;
    // Taken at the present angle, so that the first Tick() does not count the starting position as
    // a segment passed.
    lastIndex = SegmentAt(rotor.angle());
    rotor.Cancel();
    rotor.Start({.onStopped =
                     [this] {
                         if (onStopped)
                             onStopped();
                     },
                 .onShown = [this] { Shown(); }});
}

void VikingTurntable::Regress() {
    if (!needResetWheel || state() != ROTARYSTATE::READY)
        return;
    regressing = true;
    // Counts up from -22.5 to 0, half a segment, at three times the minimum speed: 30 degrees a
    // second, so 0.75 seconds.
    regressAngle = originOffset;
}

void VikingTurntable::OrderStop() {
    stopKnown = true;
    if (segment) {
        rotor.StopAt(StopAngleOf(*segment));
    } else if (rotor.phase() == WheelRotor::Phase::Accelerating ||
               rotor.phase() == WheelRotor::Phase::Steady) {
        // No segment shows the won entry: stop here rather than turn for ever.
        stoppedOnSegment = false;
        rotor.StopHere();
    }
}

void VikingTurntable::Shown() {
    needResetWheel = stoppedOnSegment;
    // Moved out before the call, so a callback that starts the next spin does not have its new
    // continuation wiped.
    auto shown = std::move(_onShown);
    _onShown = nullptr;
    if (shown)
        shown(stoppedOnSegment);
}

void VikingTurntable::TickRegress(float dt) {
    float angle = rotor.angle() + 3 * ROTATE_MIN_SPEED * dt;
    regressAngle += 3 * ROTATE_MIN_SPEED * dt;
    if (regressAngle >= 0) {
        // Takes back the overshoot of the last frame: if the count reaches 0.3, the angle drops by
        // 0.3 and the wheel has moved exactly 22.5 degrees.
        angle -= regressAngle;
        regressing = false;
        needResetWheel = false;
    }
    rotor.SetAngle(angle);
}

void VikingTurntable::Tick(float dt) {
    if (!animating())
        return;
    if (regressing) {
        TickRegress(dt);
    } else {
        if (!stopKnown) {
            // Time counts from Start(), acceleration included; stopKnown makes the order go out
            // once a spin.
            spinTime += dt;
            if (spinTime >= rotationTime)
                OrderStop();
        }
        rotor.Tick(dt);
    }
    const int index = SegmentAt(rotor.angle());
    if (index != lastIndex) {
        lastIndex = index;
        if (onTick && rotor.turning())
            onTick();
    }
}

}  // namespace tolvaro
