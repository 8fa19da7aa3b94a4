#pragma once

#include "core/IEventParam.h"
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/ScopedConnection.h"

namespace tolvaro {

// On the player scene's main camera: shakes it when another player attacks or raids the
// player's island while the player watches.
class MainCameraController : public Component {
  public:
    static constexpr Vector3 DefaultPos{0, 0, -10};
    static constexpr double kShakeSeconds = 0.5;
    static constexpr Vector3 kStrength{1, 0.2f, 0};
    static constexpr int kVibrato = 45;

    void Init();
    void Shake(IEventParam* param);
    void ResetPos();
    bool shaking() const { return _shaking; }

  protected:
    void OnDestroy() override;

  private:
    bool _moving = false;
    bool _registeredEvents = false;
    bool _shaking = false;
    // Its event-bus listeners: they end with it.
    ScopedConnections _connections;
};

}  // namespace tolvaro
