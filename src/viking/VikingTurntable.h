#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "ui/WheelRotor.h"

namespace tolvaro {

// The bonus wheel's motion: eight segments of 45 degrees, resting between two segments. It
// waits, accelerates to a steady speed, turns for a while until told where to stop, slows to
// stop in the middle of the won segment, shows it and then returns half a segment to rest at
// the next spin. Angles grow clockwise; the turntable's own rotation is the negative angle.
// A won entry that no segment shows never gets a stop: the wheel then stops where it stands
// instead of turning for ever.
class VikingTurntable {
  public:
    enum class ROTARYSTATE {
        READY = 0,
        WAIT_TO_ROTATE = 1,
        ACCELERATE_ROTATE = 2,
        STEADY_ROTATE = 3,
        DECELERATE_ROTATE = 4,
        SHOW_RESULT = 5,
        REGRESS = 6
    };

    static constexpr int gridCount = 8;
    // The win-rate entry each segment shows, segment 0 first.
    static constexpr std::array<int, gridCount> resultArr{7, 2, 5, 1, 6, 3, 4, 0};
    static constexpr float resultWaitingTime = 0.4f;
    static constexpr float ROTATE_ACCELERATION = 820;
    static constexpr float ROTATE_STEADY_SPEED = 450;
    static constexpr float ROTATE_MIN_SPEED = 10;
    static constexpr float ROTATE_SLOW_DIS = 5;
    static constexpr float originOffset = -22.5f;
    static constexpr float rotationTime = 2;

    // The segment that shows win-rate entry `rewardIndex`, or none.
    static std::optional<int> SegmentOf(int rewardIndex);
    // The angle at which the pointer stands in the middle of `segment`, before the extra turns.
    static float StopAngleOf(int segment);
    // The segment under the pointer at `angle`.
    static int SegmentAt(float angle);

    VikingTurntable() = default;
    // The spin's continuations point back at this turntable.
    VikingTurntable(const VikingTurntable&) = delete;
    VikingTurntable& operator=(const VikingTurntable&) = delete;

    // Starts a spin for the won entry, from wherever the wheel stands (a spin under way is
    // replaced); `onShown` runs once the result has been shown (true when
    // the wheel stopped on the won segment, false when no segment shows it).
    void Start(int rewardIndex, std::function<void(bool)> onShown);
    // Returns to rest when a won segment still shows; nothing otherwise.
    void Regress();
    // One frame of `dt` seconds; the pointer passing a segment calls `onTick`.
    void Tick(float dt);
    void SetAngle(float angle) { rotor.SetAngle(angle); }

    ROTARYSTATE state() const;
    float angle() const { return rotor.angle(); }
    float speed() const { return rotor.speed(); }
    float resultAngle() const { return rotor.stopAngle(); }
    bool animating() const { return rotor.busy() || regressing; }
    bool needsReset() const { return needResetWheel; }
    std::function<void()> onTick;
    std::function<void()> onStopped;

  private:
    static WheelMotion Motion();
    void OrderStop();
    void Shown();
    void TickRegress(float dt);

    WheelRotor rotor{Motion(), originOffset};
    float spinTime = 0;
    bool stopKnown = false;
    bool stoppedOnSegment = true;
    bool regressing = false;
    float regressAngle = 0;
    bool needResetWheel = false;
    int lastIndex = 0;
    std::optional<int> segment;
    std::function<void(bool)> _onShown;
};

}  // namespace tolvaro
