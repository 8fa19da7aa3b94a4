/*
 * Swings the camera's node around its resting position when an island message reports an attack or
 * a raid. Init subscribes Shake to the event bus, _shaking lets one tween run at a time, and
 * OnDestroy kills the tween and drops the listener.
 */
#include "ui/MainCameraController.h"

#include <cmath>

#include "core/EventManager.h"
#include "engine/Tween.h"
#include "engine/ui/Widgets.h"
#include "model/ReceivedRealTimeIslandMessageParam.h"

namespace tolvaro {

void MainCameraController::Init() {
    // A second Init would otherwise add a second listener.
    if (_registeredEvents)
        return;
    _registeredEvents = true;
    _connections += EventManager::Instance().AddListener(
        EventManager::Keys::OnReceivedRealTimeIslandMessage, this, &MainCameraController::Shake);
}

void MainCameraController::OnDestroy() {
    Tween::Kill(this);
    _connections.Clear();
}

void MainCameraController::Shake(IEventParam* param) {
    auto* received = dynamic_cast<ReceivedRealTimeIslandMessageParam*>(param);
    // A message that arrives during a shake is dropped: starting again would take the displaced
    // position as `rest`.
    if (_shaking || !received)
        return;
    const auto type = static_cast<IslandMessage::Type>(received->Msg.type);
    if (type != IslandMessage::Type::Attack && type != IslandMessage::Type::Raid)
        return;
    _shaking = true;
    const Vector3 rest = node().transform().position;
    Handle<Node> camera(&node());
    // A decaying shake: the offset swings `kVibrato` times and fades to nothing.
    Tween::To(
        this, 0, 1, kShakeSeconds,
        [camera, rest](double t) {
            Node* n = camera.Get();
            if (!n)
                return;
            // At t = 0.5 the sine of 22.5 pi is 1 and the fade is 0.5, so x moves by 0.5 and y by
            // 0.2 * 0.5 * 0.5 = 0.05.
            const double swing = std::sin(t * kVibrato * 3.14159265358979) * (1 - t);
            n->transform().position = {static_cast<float>(rest.x + kStrength.x * swing),
                                       static_cast<float>(rest.y + kStrength.y * swing * 0.5),
                                       rest.z};
        },
        Ease::Linear,
        [this, camera, rest] {
            if (Node* n = camera.Get())
                n->transform().position = rest;
            _shaking = false;
        });
}

void MainCameraController::ResetPos() {
    _moving = false;
    node().transform().position = DefaultPos;
}

}  // namespace tolvaro
