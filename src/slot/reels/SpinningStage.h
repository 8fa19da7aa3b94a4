#pragma once

#include <functional>
#include <vector>

namespace tolvaro {

// A curve over [0, 1]: the drum curves run from 0 to 1, the settle curve from 0 back to 0.
using AnimationCurve = std::function<float(float)>;

// One stage of a reel's motion plan: how far the reel moves in a frame, and when it is done.
class ISpinningStage {
  public:
    using StageCallback = std::function<void(int col)>;
    virtual ~ISpinningStage() = default;

    virtual void AddOnStageStarted(StageCallback cb) = 0;
    virtual void ClearOnStageStarted() = 0;
    virtual void AddOnStageCompleted(StageCallback cb) = 0;
    virtual void ClearOnStageCompleted() = 0;
    virtual float CalculateDeltaDistance(float dt) = 0;
    virtual bool IsCompleted() const = 0;
    virtual void StartOver() = 0;
    virtual void OnSpinResultReceived() = 0;
    virtual void AdjustRowCount(int newRowCount) = 0;
    virtual int RowCount() const = 0;
};

class SpinningStage : public ISpinningStage {
  public:
    SpinningStage(int col, int rowCount, float rowHeight, float duration);

    void AddOnStageStarted(StageCallback cb) override { _onStarted.push_back(std::move(cb)); }
    void ClearOnStageStarted() override { _onStarted.clear(); }
    void AddOnStageCompleted(StageCallback cb) override { _onCompleted.push_back(std::move(cb)); }
    void ClearOnStageCompleted() override { _onCompleted.clear(); }
    bool IsCompleted() const override { return elapsedTime >= duration; }
    void StartOver() override;
    void OnSpinResultReceived() override {}
    void AdjustRowCount(int) override {}
    int RowCount() const override { return rowCount; }

    int col;
    float rowHeight;
    int referenceRowCount;
    float referenceDuration;
    float distancePerSecond;
    // The longest frame one step may use, so that the final approach never skips a row.
    float deltaTimeLimit;
    int rowCount;
    float duration;
    float totalDistance;
    float elapsedTime = 0;

  protected:
    void RaiseStarted() const;
    void RaiseCompleted() const;

  private:
    std::vector<StageCallback> _onStarted;
    std::vector<StageCallback> _onCompleted;
};

// Constant speed with blurred symbols; it cannot end before the spin's result is known.
class SpinningUniformBlurStage : public SpinningStage {
  public:
    using SpinningStage::SpinningStage;

    float CalculateDeltaDistance(float dt) override;
    bool IsCompleted() const override { return elapsedTime >= duration && _spinResultReceived; }
    void StartOver() override;
    void OnSpinResultReceived() override { _spinResultReceived = true; }
    void AdjustRowCount(int newRowCount) override;
    // While running, the planned rows; past the plan (waiting for the result), the rows so far.
    int RowCount() const override;

  private:
    bool _spinResultReceived = false;
};

// Travels rowCount rows along a curve from 0 to 1.
class SpinningCurveEaseStage : public SpinningStage {
  public:
    SpinningCurveEaseStage(int col, int rowCount, float rowHeight, float duration,
                           AnimationCurve curve);

    float CalculateDeltaDistance(float dt) override;
    void StartOver() override;

  private:
    AnimationCurve _curve;
    float ratio = 0;
};

// Travels no rows: the reel swings back against its direction along a curve that starts and
// ends at 0, then returns (the settle bounce).
class SpinningCurveEaseStayStage : public SpinningStage {
  public:
    SpinningCurveEaseStayStage(float amplitude, AnimationCurve curve, float duration);

    float CalculateDeltaDistance(float dt) override;
    void StartOver() override;

  private:
    AnimationCurve _curve;
    float _amplitude;
    float ratio = 0;
};

// Curves the slot uses unless its scene configures others.
namespace SlotCurves {
float Settle(float t);        // 0 → 1 → 0
float DrumNoEasing(float t);  // linear
float DrumEasing(float t);    // eased out
float DrumMode(float t);      // slow start and end
}  // namespace SlotCurves

}  // namespace tolvaro
