/*
 * Polls the pointer on each update and turns a release over the node's collider into OnWorldTap.
 */
#include "engine/ui/WorldTapTarget.h"

#include "engine/Camera.h"
#include "engine/Physics2D.h"
#include "engine/ui/Input.h"
#include "engine/ui/Pointer.h"

namespace tolvaro {

void WorldTapTarget::Update() {
    if (!Pointer::GetUp())
        return;
    auto* collider = GetComponent<BoxCollider2D>();
    Camera* camera = Camera::main();
    if (!collider || !camera)
        return;
    // One pixel position serves both tests: the interface through Pointer's mapping, then the
    // collider through the main camera's.
    const Vector2 pixels = Pointer::position();
    if (Input::RaycastAt(Pointer::ScreenToWorld(pixels)))
        return;
    const Vector3 world = camera->ScreenToWorldPoint(pixels);
    if (collider->OverlapPoint({world.x, world.y}))
        OnWorldTap();
}

}  // namespace tolvaro
