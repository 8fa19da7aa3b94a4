#pragma once

#include "ui/WheelRotor.h"

namespace tolvaro {

// One wheel of the random-building popup: waits, speeds up to a steady turn, and once a stop
// is requested slows down so that it comes to rest exactly on its result angle after a few
// extra whole turns; then it holds the result for a moment and is done.
class IslandWheelRotor {
  public:
    enum ROTARYSTATE {
        READY = 0,
        WAIT_TO_ROTATE = 1,
        ACCELERATE_ROTATE = 2,
        STEADY_ROTATE = 3,
        DECELERATE_ROTATE = 4,
        SHOW_RESULT = 5,
    };
    static constexpr float ROTATE_ACCELERATION = 820;
    static constexpr float ROTATE_STEADY_SPEED = 450;
    static constexpr float ROTATE_MIN_SPEED = 10;
    static constexpr float ROTATE_SLOW_DIS = 5;

    // `extraTurns` whole turns (in degrees) are added to the distance once a stop is requested.
    explicit IslandWheelRotor(float extraTurns) : _extraTurns(extraTurns) {}

    void Start(double wait, double showTime);
    void RequestStop(float resultRotation) { _rotor.StopAt(resultRotation); }
    // Advances by one frame; true in the frame the wheel comes to rest on its result.
    bool Tick(double dt);

    ROTARYSTATE state() const;
    float angle() const { return _rotor.angle(); }
    float speed() const { return _rotor.speed(); }
    bool ended() const { return _ended; }
    bool turning() const { return _rotor.turning(); }

  private:
    WheelMotion Motion(double wait, double showTime) const;

    float _extraTurns;
    WheelRotor _rotor{Motion(0, 0)};
    bool _ended = false;
};

}  // namespace tolvaro
