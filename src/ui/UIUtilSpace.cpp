/*
 * Maps screen pixels and world points onto a canvas, and clips a sprite to the screen. The
 * conversions measure from the centre of the device's screen in pixels: a world point first goes
 * through the main camera to a screen point, then, if a canvas point is wanted, through the
 * screen-to-canvas step. Without a main camera they give the canvas position or zero.
 */
#include "engine/Camera.h"
#include "engine/DeviceInfo.h"
#include "engine/Node.h"
#include "ui/UIUtil.h"

namespace tolvaro {
namespace {

constexpr const char* kScreenMaskSprite = "UIAdapter/ui_adapter_mask";
// The canvas's width when it has no rectangle of its own.
constexpr float kCanvasWidth = 640;

Vector2 ScreenSize() {
    const DeviceFacts& facts = DeviceInfo::Get();
    return {static_cast<float>(facts.screenWidth), static_cast<float>(facts.screenHeight)};
}

}  // namespace

Vector3 UIUtil::ScreenToUISpace(const Node& parentCanvas, Vector2 screenPos) {
    const Vector2 screen = ScreenSize();
    const Vector3 origin = WorldPosition(parentCanvas);
    const Vector3 scale = WorldScale(parentCanvas);
    const float width =
        parentCanvas.transform().size.x > 0 ? parentCanvas.transform().size.x : kCanvasWidth;
    // Tested before the division below: a screen without a width puts every point at the canvas
    // position.
    if (screen.x <= 0)
        return origin;
    // The screen point in the canvas rectangle, then through the canvas's transform.
    const float unitsPerPixel = width / screen.x;
    // One factor serves both axes, as the canvas follows the width. On a 1280 x 720 screen with a
    // canvas 640 wide it is 0.5, so pixel (960, 360) lies 160 units right of the centre and level
    // with it.
    const float localX = (screenPos.x - screen.x / 2) * unitsPerPixel;
    const float localY = (screenPos.y - screen.y / 2) * unitsPerPixel;
    return {origin.x + localX * scale.x, origin.y + localY * scale.y, origin.z};
}

Vector3 UIUtil::WorldToUISpace(const Node& parentCanvas, Vector3 worldPos) {
    const Camera* camera = Camera::main();
    if (!camera)
        return WorldPosition(parentCanvas);
    const Vector3 screen = camera->WorldToScreenPoint(worldPos);
    return ScreenToUISpace(parentCanvas, {screen.x, screen.y});
}

Vector3 UIUtil::WorldWithOutCameraMovePos(Vector3 worldPos) {
    const Camera* camera = Camera::main();
    if (!camera)
        return {};
    const Vector2 screen = ScreenSize();
    const Vector3 at = camera->WorldToScreenPoint(worldPos);
    return {(at.x - screen.x / 2) / 100, (at.y - screen.y / 2) / 100, 0};
}

Node* UIUtil::addScreenMask(Node* transform, const std::string& layerName, int backOrder,
                            int frontOrder, float screenSizeOffsetY) {
    Image* sprite = transform ? transform->GetComponent<Image>() : nullptr;
    if (!sprite)
        return nullptr;
    const Vector2 screen = ScreenSize();
    Node& mask = Node::Create("maskObj", transform->parent());
    SpriteMask& clip = mask.AddComponent<SpriteMask>();
    clip.sprite = kScreenMaskSprite;
    clip.rect = {0, 0, screen.x, screen.y + screenSizeOffsetY};
    clip.alphaCutoff = 0;
    clip.isCustomRangeActive = true;
    clip.backSortingOrder = backOrder;
    clip.frontSortingOrder = frontOrder;
    mask.drawOrder().layer = layerName;
    // The mask takes the sprite's place; the sprite hangs under it, drawn only inside it.
    mask.transform().position = transform->transform().position;
    // The index is read while the sprite is still among its old siblings, and its position is
    // copied before the reset below; after SetParent neither would describe the old place.
    mask.SetSiblingIndex(transform->GetSiblingIndex());
    sprite->visibleInsideMask = true;
    transform->SetParent(&mask);
    transform->transform().position = {};
    transform->transform().scale = {1, 1, 1};
    transform->transform().rotation = {};
    return &mask;
}

}  // namespace tolvaro
