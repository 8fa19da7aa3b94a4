/*
 * Turns frame times into reel distances for three kinds of motion: constant speed, travel along a
 * curve, and a swing that ends where it began. The stage tracks its own elapsed time, each call
 * returns only that frame's share, and StartOver() has to reset it before another run. The
 * constant-speed stage is the one whose length can change: it runs on until
 * OnSpinResultReceived(), and AdjustRowCount() moves its end.
 */
#include "slot/reels/SpinningStage.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tolvaro {

// The step limit is 0.8 of the time one row takes: 10 rows in 1 s give 0.08 s, which is less than
// a row at constant speed.
SpinningStage::SpinningStage(int col, int rowCount, float rowHeight, float duration)
    : col(col),
      rowHeight(rowHeight),
      referenceRowCount(rowCount),
      referenceDuration(duration),
      distancePerSecond(duration > 0 ? rowCount * rowHeight / duration : 0),
      deltaTimeLimit(rowCount > 0 ? duration / rowCount * 0.8f : 1.0f),
      rowCount(rowCount),
      duration(duration),
      totalDistance(rowCount * rowHeight) {}

void SpinningStage::StartOver() {
    rowCount = referenceRowCount;
    duration = referenceDuration;
    totalDistance = rowCount * rowHeight;
    elapsedTime = 0;
}

void SpinningStage::RaiseStarted() const {
    for (const auto& cb : _onStarted)
        cb(col);
}

void SpinningStage::RaiseCompleted() const {
    for (const auto& cb : _onCompleted)
        cb(col);
}

float SpinningUniformBlurStage::CalculateDeltaDistance(float dt) {
    if (dt > 0 && elapsedTime == 0)
        RaiseStarted();
    if (_spinResultReceived) {
        dt = std::min(dt, deltaTimeLimit);
        // The last step is cut to end exactly on `duration`: at 0.95 of 1.0 s, a step of 0.08
        // travels only 0.05 s. If the wait already ran past the duration, the step is 0.
        if (elapsedTime + dt >= duration) {
            dt = std::max(0.0f, duration - elapsedTime);
            elapsedTime = duration;
            RaiseCompleted();
            return dt * distancePerSecond;
        }
    }
    elapsedTime += dt;
    return dt * distancePerSecond;
}

void SpinningUniformBlurStage::StartOver() {
    SpinningStage::StartOver();
    _spinResultReceived = false;
}

void SpinningUniformBlurStage::AdjustRowCount(int newRowCount) {
    rowCount = newRowCount;
    duration = referenceRowCount > 0 ? referenceDuration / referenceRowCount * newRowCount : 0;
    totalDistance = rowCount * rowHeight;
}

int SpinningUniformBlurStage::RowCount() const {
    if (elapsedTime <= duration || referenceRowCount <= 0)
        return rowCount;
    const float perRow = referenceDuration / referenceRowCount;
    // Rounded up so that a row already begun counts: 1.23 s at 0.1 s per row is 13 rows.
    return static_cast<int>(std::ceil(elapsedTime / perRow));
}

SpinningCurveEaseStage::SpinningCurveEaseStage(int col, int rowCount, float rowHeight,
                                               float duration, AnimationCurve curve)
    : SpinningStage(col, rowCount, rowHeight, duration), _curve(std::move(curve)) {}

float SpinningCurveEaseStage::CalculateDeltaDistance(float dt) {
    elapsedTime += std::min(dt, deltaTimeLimit);
    const float t = duration > 0 ? std::min(elapsedTime / duration, 1.0f) : 1.0f;
    const float v = _curve ? _curve(t) : t;
    // Each step is a difference on the curve, so the steps add up to totalDistance for a curve
    // ending at 1, however the frames fall.
    const float delta = (v - ratio) * totalDistance;
    ratio = v;
    return delta;
}

void SpinningCurveEaseStage::StartOver() {
    SpinningStage::StartOver();
    ratio = 0;
}

SpinningCurveEaseStayStage::SpinningCurveEaseStayStage(float amplitude, AnimationCurve curve,
                                                       float duration)
    : SpinningStage(0, 0, 0, duration), _curve(std::move(curve)), _amplitude(-amplitude) {
    distancePerSecond = 0;
    deltaTimeLimit = 1.0f;
    // The base was given no rows and no height, so the distance is set here. The negated amplitude
    // turns the swing against the reel's direction.
    totalDistance = _amplitude;
}

float SpinningCurveEaseStayStage::CalculateDeltaDistance(float dt) {
    elapsedTime += std::min(dt, deltaTimeLimit);
    const float t = duration > 0 ? std::min(elapsedTime / duration, 1.0f) : 1.0f;
    const float v = _curve ? _curve(t) : 0.0f;
    const float delta = (v - ratio) * totalDistance;
    ratio = v;
    return delta;
}

// Does not call the base version, which would compute the distance from zero rows and lose the
// swing.
void SpinningCurveEaseStayStage::StartOver() {
    rowCount = referenceRowCount;
    duration = referenceDuration;
    totalDistance = _amplitude;
    ratio = 0;
    elapsedTime = 0;
}

namespace SlotCurves {
float Settle(float t) {
    return std::sin(std::numbers::pi_v<float> * std::clamp(t, 0.0f, 1.0f));
}
float DrumNoEasing(float t) {
    return std::clamp(t, 0.0f, 1.0f);
}
float DrumEasing(float t) {
    // Cubing the remaining part makes the start fast: at t = 0.5, u * u * u is 0.125 and 0.875 of
    // the way is done.
    const float u = 1 - std::clamp(t, 0.0f, 1.0f);
    return 1 - u * u * u;
}
float DrumMode(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}
}  // namespace SlotCurves

}  // namespace tolvaro
