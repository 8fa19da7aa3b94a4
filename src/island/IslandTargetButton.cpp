#include "island/IslandTargetButton.h"

#include "engine/Camera.h"
#include "engine/Json.h"
#include "engine/Physics2D.h"
#include "engine/ui/Input.h"
#include "engine/ui/Pointer.h"

namespace tolvaro {

void IslandTargetButton::ReadTemplate(const boost::json::object& fields) {
    Index = json::Reader(fields, "IslandTargetButton").Int32("Index", Index);
}

void IslandTargetButton::Update() {
    if (!Pointer::GetUp())
        return;
    auto* collider = GetComponent<BoxCollider2D>();
    Camera* camera = Camera::main();
    if (!collider || !camera)
        return;
    const Vector2 pixels = Pointer::position();
    // A screen, popup or panel button under the finger takes the touch.
    if (Input::RaycastAt(Pointer::ScreenToWorld(pixels)))
        return;
    const Vector3 world = camera->ScreenToWorldPoint(pixels);
    if (collider->OverlapPoint({world.x, world.y}))
        OnClickEvent.Invoke(Index);
}

}  // namespace tolvaro
