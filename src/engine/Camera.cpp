/*
 * Converts between world units and screen pixels for orthographic cameras, and finds cameras by
 * tag. Both conversions pass through view coordinates, in which 0 to 1 spans the camera's
 * rectangle. Cameras enter a shared list in Awake and leave it in their destructor, so its raw
 * pointers do not outlive them.
 */
#include "engine/Camera.h"

#include <algorithm>
#include <boost/json.hpp>
#include <vector>

#include "engine/DeviceInfo.h"
#include "engine/Json.h"

namespace tolvaro {
namespace {

std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

Vector2 ScreenSize() {
    const DeviceFacts& facts = DeviceInfo::Get();
    return {static_cast<float>(facts.screenWidth), static_cast<float>(facts.screenHeight)};
}

}  // namespace

// A full view on a 1080 x 1920 screen gives 0.5625. An empty height gives 1, which avoids a
// division by zero.
float Camera::aspect() const {
    const Vector2 screen = ScreenSize();
    const float w = screen.x * rectWidth;
    const float h = screen.y * rectHeight;
    return h > 0 ? w / h : 1;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector2 screen = ScreenSize();
    const Vector3 eye = WorldPosition(node());
    const float halfH = orthographicSize;
    const float halfW = orthographicSize * aspect();
    if (halfH <= 0 || halfW <= 0)
        return {};
    // The eye's own position lands at 0.5, the middle of the view: with the full rectangle on 1080
    // x 1920 that is pixel (540, 960).
    const float vx = (world.x - eye.x) / (2 * halfW) + 0.5f;
    const float vy = (world.y - eye.y) / (2 * halfH) + 0.5f;
    return {(rectX + vx * rectWidth) * screen.x, (rectY + vy * rectHeight) * screen.y,
            world.z - eye.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector2 pixels) const {
    const Vector2 screen = ScreenSize();
    const Vector3 eye = WorldPosition(node());
    if (screen.x <= 0 || screen.y <= 0 || rectWidth <= 0 || rectHeight <= 0)
        return {eye.x, eye.y, 0};
    // Undoes WorldToScreenPoint step by step; the check above keeps these divisors positive.
    const float vx = (pixels.x / screen.x - rectX) / rectWidth;
    const float vy = (pixels.y / screen.y - rectY) / rectHeight;
    const float halfH = orthographicSize;
    const float halfW = orthographicSize * aspect();
    return {eye.x + (vx - 0.5f) * 2 * halfW, eye.y + (vy - 0.5f) * 2 * halfH, 0};
}

bool Camera::SeesPixel(Vector2 pixels) const {
    const Vector2 screen = ScreenSize();
    const float fx = screen.x > 0 ? pixels.x / screen.x : 0;
    const float fy = screen.y > 0 ? pixels.y / screen.y : 0;
    // The edges count as inside, so two cameras whose rectangles touch both see a pixel on the
    // shared edge.
    return fx >= rectX && fx <= rectX + rectWidth && fy >= rectY && fy <= rectY + rectHeight;
}

Camera* Camera::FindWithTag(const std::string& wanted) {
    const auto& all = Cameras();
    // Awake appends, so walking backwards meets the newest camera first.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        if ((*it)->tag == wanted && !(*it)->IsDestroying() && (*it)->node().activeInHierarchy())
            return *it;
    }
    return nullptr;
}

void Camera::ReadTemplate(const boost::json::object& fields) {
    json::Reader r(fields, "Camera");
    orthographicSize = static_cast<float>(r.Double("orthographicSize", orthographicSize));
    tag = r.String("tag", tag);
}

void Camera::Awake() {
    Cameras().push_back(this);
}

// Unlisted when freed, also when an engine reset frees the node without its hooks.
Camera::~Camera() {
    std::erase(Cameras(), this);
}

}  // namespace tolvaro
