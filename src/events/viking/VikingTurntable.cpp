/*
 * Drives a prize wheel as a state machine stepped by Tick(). Start() picks the segment and resets
 * the spin, which then waits, speeds up, holds a steady speed, brakes onto the segment's angle and
 * shows the result before the callback runs. Regress() is a separate short turn, accepted once a
 * spin has landed on a segment and the wheel is READY again. totalAngle carries over from one spin
 * to the next.
 */
#include "events/viking/VikingTurntable.h"

#include <cmath>
#include <utility>

namespace tolvaro {
namespace {

float Wrap(float angle) {
    float a = std::fmod(angle, 360.0f);
    return a < 0 ? a + 360.0f : a;
}

}  // namespace

// If an index stands on several segments, the lowest one wins; nullopt makes the wheel stop
// without a target.
std::optional<int> VikingTurntable::SegmentOf(int rewardIndex) {
    for (int i = 0; i < gridCount; ++i)
        if (resultArr[static_cast<size_t>(i)] == rewardIndex)
            return i;
    return std::nullopt;
}

// Aims at the middle of a 45 degree segment, hence the 22.5: with an originOffset of 0, segment 2
// gives 360 - 112.5 = 247.5.
float VikingTurntable::StopAngleOf(int seg) {
    return 360.0f - (originOffset + 45.0f * static_cast<float>(seg) + 22.5f);
}

// Serves to notice boundary crossings. It ignores originOffset and does not share SegmentOf()'s
// numbering: angle 350 gives 1 and angle 10 gives 8.
int VikingTurntable::SegmentAt(float angle) {
    return static_cast<int>(std::ceil((360.0f - Wrap(angle)) / 45.0f));
}

void VikingTurntable::Start(int rewardIndex, std::function<void(bool)> onShown) {
    _onShown = std::move(onShown);
    segment = SegmentOf(rewardIndex);
    rotaryState = ROTARYSTATE::WAIT_TO_ROTATE;
    rotateEnable = true;
    waitToRotateTime = 0;
    resultShowTime = resultWaitingTime;
    spinTime = 0;
    stopClicked = false;
    stopKnown = false;
    stoppedOnSegment = true;
    rotateSpeed = 0;
    rotateDecel = 0;
    lastIndex = SegmentAt(totalAngle);
}

void VikingTurntable::Regress() {
    if (!needResetWheel || rotaryState != ROTARYSTATE::READY)
        return;
    rotaryState = ROTARYSTATE::REGRESS;
    regressAngle = originOffset;
    rotateEnable = true;
}

void VikingTurntable::Stop(bool onSegment) {
    rotateSpeed = 0;
    rotateDecel = 0;
    stoppedOnSegment = onSegment;
    rotaryState = ROTARYSTATE::SHOW_RESULT;
    if (onStopped)
        onStopped();
}

void VikingTurntable::Tick(float dt) {
    if (!rotateEnable)
        return;
    if (!stopKnown && rotaryState != ROTARYSTATE::REGRESS) {
        spinTime += dt;
        if (spinTime >= rotationTime) {
            stopKnown = true;
            if (segment) {
                resultRotation = StopAngleOf(*segment);
                // The request stays set until STEADY_ROTATE picks it up, even if the time runs out
                // while the wheel is still speeding up.
                stopClicked = true;
            } else if (rotaryState == ROTARYSTATE::ACCELERATE_ROTATE ||
                       rotaryState == ROTARYSTATE::STEADY_ROTATE) {
                // No segment shows the won entry: stop here rather than turn for ever.
                Stop(false);
            }
        }
    }
    switch (rotaryState) {
        case ROTARYSTATE::WAIT_TO_ROTATE:
            waitToRotateTime -= dt;
            if (waitToRotateTime <= 0)
                rotaryState = ROTARYSTATE::ACCELERATE_ROTATE;
            break;
        case ROTARYSTATE::ACCELERATE_ROTATE:
            rotateSpeed += ROTATE_ACCELERATION * dt;
            if (rotateSpeed >= ROTATE_STEADY_SPEED) {
                rotateSpeed = ROTATE_STEADY_SPEED;
                rotaryState = ROTARYSTATE::STEADY_ROTATE;
            }
            totalAngle = Wrap(totalAngle + rotateSpeed * dt);
            break;
        case ROTARYSTATE::STEADY_ROTATE:
            if (stopClicked) {
                stopClicked = false;
                rotaryState = ROTARYSTATE::DECELERATE_ROTATE;
                // The target must lie ahead, with two more full turns on top: from 300, a stop
                // angle of 250 becomes 610, then 1330, which leaves 1030 degrees to brake in.
                if (resultRotation < totalAngle)
                    resultRotation += 360;
                resultRotation += 720;
                // Speed squared over twice the distance. The distance is cut by ROTATE_SLOW_DIS,
                // so the last stretch is covered at ROTATE_MIN_SPEED.
                rotateDecel = rotateSpeed * rotateSpeed /
                              (2 * (resultRotation - totalAngle - ROTATE_SLOW_DIS));
            } else {
                totalAngle = Wrap(totalAngle + rotateSpeed * dt);
            }
            break;
        case ROTARYSTATE::DECELERATE_ROTATE:
            rotateSpeed -= rotateDecel * dt;
            if (rotateSpeed < ROTATE_MIN_SPEED && rotateDecel != 0) {
                rotateSpeed = ROTATE_MIN_SPEED;
                rotateDecel = 0;
            }
            totalAngle += rotateSpeed * dt;
            if (totalAngle >= resultRotation) {
                totalAngle = resultRotation;
                Stop(true);
            }
            break;
        case ROTARYSTATE::SHOW_RESULT:
            resultShowTime -= dt;
            if (resultShowTime <= 0) {
                rotateEnable = false;
                rotaryState = ROTARYSTATE::READY;
                needResetWheel = stoppedOnSegment;
                // Taken out first, with the state already READY, so the callback may call Start()
                // or Regress() without its work being overwritten.
                auto shown = std::move(_onShown);
                _onShown = nullptr;
                if (shown)
                    shown(stoppedOnSegment);
            }
            break;
        case ROTARYSTATE::REGRESS:
            totalAngle += 3 * ROTATE_MIN_SPEED * dt;
            regressAngle += 3 * ROTATE_MIN_SPEED * dt;
            if (regressAngle >= 0) {
                // Takes back the overshoot, so the whole move is exactly -originOffset: starting
                // at -10, a last step that reaches 0.5 gives 0.5 back.
                totalAngle -= regressAngle;
                rotateEnable = false;
                rotaryState = ROTARYSTATE::READY;
                needResetWheel = false;
            }
            break;
        case ROTARYSTATE::READY:
            break;
    }
    const int index = SegmentAt(totalAngle);
    if (index != lastIndex) {
        lastIndex = index;
        if (onTick && (rotaryState == ROTARYSTATE::ACCELERATE_ROTATE ||
                       rotaryState == ROTARYSTATE::STEADY_ROTATE ||
                       rotaryState == ROTARYSTATE::DECELERATE_ROTATE))
            onTick();
    }
}

}  // namespace tolvaro
