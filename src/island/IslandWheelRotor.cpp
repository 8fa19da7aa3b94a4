#include "island/IslandWheelRotor.h"

#include <cmath>

namespace tolvaro {

void IslandWheelRotor::Start(double wait, double showTime) {
    _state = WAIT_TO_ROTATE;
    _wait = wait;
    _showTime = showTime;
    _speed = 0;
    _stopRequested = false;
    _deceleration = 0;
    _ended = false;
}

void IslandWheelRotor::RequestStop(float resultRotation) {
    _resultRotation = resultRotation;
    _stopRequested = true;
}

bool IslandWheelRotor::Tick(double dt) {
    const float d = static_cast<float>(dt);
    switch (_state) {
        case READY:
            return false;
        case WAIT_TO_ROTATE:
            _wait -= dt;
            if (_wait < 0)
                _state = ACCELERATE_ROTATE;
            return false;
        case ACCELERATE_ROTATE:
            _speed += ROTATE_ACCELERATION * d;
            _angle = std::fmod(_angle + _speed * d, 360.0f);
            if (_speed >= ROTATE_STEADY_SPEED) {
                _speed = ROTATE_STEADY_SPEED;
                _state = STEADY_ROTATE;
            }
            return false;
        case STEADY_ROTATE:
            _angle = std::fmod(_angle + _speed * d, 360.0f);
            if (_stopRequested) {
                _stopRequested = false;
                _state = DECELERATE_ROTATE;
                _target = _resultRotation;
                if (_target < _angle)
                    _target += 360;
                _target += _extraTurns;
                _deceleration = _speed * _speed / ((_target - _angle - ROTATE_SLOW_DIS) * 2);
            }
            return false;
        case DECELERATE_ROTATE:
            _speed -= _deceleration * d;
            _angle += _speed * d;
            // The last few degrees creep at the minimum speed so the wheel never stops short.
            if (_speed < ROTATE_MIN_SPEED && _deceleration != 0) {
                _speed = std::copysign(ROTATE_MIN_SPEED, _target - _angle);
                _deceleration = 0;
            }
            if (_angle >= _target) {
                _speed = 0;
                _angle = _target;
                _state = SHOW_RESULT;
                return true;
            }
            return false;
        case SHOW_RESULT:
            _showTime -= dt;
            if (_showTime <= 0) {
                _state = READY;
                _ended = true;
            }
            return false;
    }
    return false;
}

}  // namespace tolvaro
