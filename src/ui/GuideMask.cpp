/*
 * Computes the hole of the guide masks and decides what a tap or drag on them does. SetTarget and
 * SetRect store four world corners, then RefreshMask turns them into canvas units for the
 * material; the rectangle and circle shapes extend it with their own hole size. Taps are converted
 * to the same canvas units and compared with those corners, so the picture and the hit test share
 * one source. The drag variant forwards drag events to a handler instead of calling back.
 */
#include "ui/GuideMask.h"

#include <boost/json/object.hpp>
#include <cmath>
#include <sstream>

#include "engine/Log.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "GuideMaskBase";

float Distance(Vector2 a, Vector2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

std::string PointText(Vector2 p) {
    std::ostringstream out;
    out << "(" << p.x << ", " << p.y << ")";
    return out.str();
}

// Climbs to the root of the node's tree, which ToCanvas takes as the canvas.
Node& TopOf(Node& node) {
    Node* top = &node;
    while (top->parent())
        top = top->parent();
    return *top;
}

}  // namespace

// ---- GuideMaskBase ----

Vector2 GuideMaskBase::ToCanvas(Vector3 world) {
    // The root is looked up on first use and again if the handle has become empty.
    if (!_canvas)
        _canvas = Handle<Node>(&TopOf(node()));
    const Vector3 origin = WorldPosition(*_canvas);
    const Vector3 scale = WorldScale(*_canvas);
    // Undoes the canvas's offset and scale: world x 300 with origin 100 and scale 2 gives 100. A
    // scale of 0 is treated as 1 to avoid dividing by zero.
    return {(world.x - origin.x) / (scale.x != 0 ? scale.x : 1),
            (world.y - origin.y) / (scale.y != 0 ? scale.y : 1)};
}

std::array<Vector2, 4> GuideMaskBase::CanvasCorners() {
    return {ToCanvas(corners[0]), ToCanvas(corners[1]), ToCanvas(corners[2]), ToCanvas(corners[3])};
}

bool GuideMaskBase::InsideTarget(Vector2 p) {
    const auto c = CanvasCorners();
    // Relies on the corner order: corner 0 gives bottom and left, corner 1 the top, corner 3 the
    // right.
    const float bottom = c[0].y, left = c[0].x, top = c[1].y, right = c[3].x;
    return bottom < p.y && p.y < top && left < p.x && p.x < right;
}

void GuideMaskBase::SetTarget(Node* target, std::function<void()> onClickTarget, bool touchToHide,
                              bool transparentMask) {
    _onClickTarget = std::move(onClickTarget);
    _touchToHide = touchToHide;
    // The rectangle is read once here, so a target that moves later needs another SetTarget.
    const Rect r = WorldRectOf(target ? *target : node());
    corners = {Vector3{r.xMin, r.yMin, 0}, Vector3{r.xMin, r.yMax, 0}, Vector3{r.xMax, r.yMax, 0},
               Vector3{r.xMax, r.yMin, 0}};
    RefreshMask(transparentMask);
}

void GuideMaskBase::SetRect(Vector2 worldPos, float width, float height,
                            std::function<void()> onClickTarget, bool touchToHide,
                            bool transparentMask) {
    _onClickTarget = std::move(onClickTarget);
    _touchToHide = touchToHide;
    // Half sizes around the centre: (100, 50) with width 40 and height 20 gives x from 80 to 120
    // and y from 40 to 60.
    const float x = worldPos.x, y = worldPos.y, hw = width / 2, hh = height / 2;
    corners = {Vector3{x - hw, y - hh, 0}, Vector3{x - hw, y + hh, 0}, Vector3{x + hw, y + hh, 0},
               Vector3{x + hw, y - hh, 0}};
    RefreshMask(transparentMask);
}

void GuideMaskBase::setTouchAnyToCallback(bool touchAnyToCallback, double closeTime) {
    _canTouchAnyToClose = false;
    _touchAnyToCallback = touchAnyToCallback;
    // An earlier delay must not unlock taps for the new setting before its own time has passed.
    _touchAnyDelay.Cancel();
    // The timer holds a handle rather than `this`, since the mask may be gone when it fires.
    Handle<GuideMaskBase> self(this);
    _touchAnyDelay = Timer::Delay(closeTime, [self] {
        if (auto* mask = self.Get())
            mask->_canTouchAnyToClose = true;
    });
}

void GuideMaskBase::RefreshMask(bool transparent) {
    if (auto* image = node().GetComponent<Image>())
        image->color = Color{0, 0, 0, transparent ? 0.0f : kMaskAlpha};
    const Vector3& c0 = corners[0];
    const Vector3& c1 = corners[1];
    const Vector3& c3 = corners[3];
    // The midpoint of the corners: x from 80 to 120 and y from 40 to 60 give (100, 50), which is
    // then converted to canvas units.
    targetCenter = ToCanvas({c0.x + (c3.x - c0.x) / 2, c0.y + (c1.y - c0.y) / 2, 0});
    material.center = targetCenter;
}

void GuideMaskBase::Show() {
    node().SetActive(true);
}

void GuideMaskBase::Hide() {
    node().SetActive(false);
}

void GuideMaskBase::TakeAndCall() {
    Hide();
    // The callback is taken out first, so it runs once and may itself show the mask again with a
    // new one. With no callback the mask just hides.
    auto callback = std::move(_onClickTarget);
    _onClickTarget = nullptr;
    if (callback)
        callback();
}

void GuideMaskBase::OnPointerClick(Vector2 point) {
    // This mode replaces the hole test: a tap before the delay has passed is dropped, even inside
    // the hole.
    if (_touchAnyToCallback) {
        if (_canTouchAnyToClose)
            TakeAndCall();
        return;
    }
    if (!_touchToHide)
        return;
    const Vector2 p = ToCanvas({point.x, point.y, 0});
    Log::Info(kTag, "[GuideMaskBase]: clicked mask. " + PointText(p));
    if (InsideTarget(p)) {
        Log::Info(kTag, "[GuideMaskBase]: clicked target.");
        TakeAndCall();
    } else {
        Log::Info(kTag, "[GuideMaskBase]: clicked outside target.");
    }
}

void GuideMaskBase::OnDestroy() {
    _touchAnyDelay.Cancel();
}

// ---- RectGuideMask ----

void RectGuideMask::RefreshMask(bool transparent) {
    GuideMaskBase::RefreshMask(transparent);
    const auto c = CanvasCorners();
    // Half the bottom edge and half the left edge: a hole of 40 by 20 canvas units gives 20 and
    // 10.
    _targetOffsetX = Distance(c[0], c[3]) / 2;
    _targetOffsetY = Distance(c[0], c[1]) / 2;
    material.sliderX = _targetOffsetX;
    material.sliderY = _targetOffsetY;
}

// ---- RectGuideDragMask ----

void RectGuideDragMask::SetTarget(Node* target, DragHandler* dragHandler, bool transparentMask,
                                  const std::string& dragItemTag) {
    // No callback and no touch-to-hide, so a plain tap leaves this mask up. The base still calls
    // the overridden RefreshMask, which sets the rectangle's size.
    GuideMaskBase::SetTarget(target, nullptr, false, transparentMask);
    _targetDragHandler = dragHandler;
    auto* asComponent = dynamic_cast<Component*>(dragHandler);
    // A handler that is a component is tracked through its node, so that Item() can tell when the
    // node is gone.
    _dragItem = asComponent ? Handle<Node>(&asComponent->node()) : Handle<Node>();
    _tag = dragItemTag;
}

DragHandler* RectGuideDragMask::Item() {
    // A handler on a node that is gone is not called.
    if (_targetDragHandler && dynamic_cast<Component*>(_targetDragHandler) && !_dragItem)
        _targetDragHandler = nullptr;
    return _targetDragHandler;
}

void RectGuideDragMask::OnPointerDown(Vector2) {
    // The image takes no raycasts between press and release; OnPointerUp turns them on again.
    if (auto* image = node().GetComponent<Image>())
        image->raycastTarget = false;
}

void RectGuideDragMask::OnPointerUp(Vector2) {
    if (auto* image = node().GetComponent<Image>())
        image->raycastTarget = true;
}

void RectGuideDragMask::OnBeginDrag(Vector2 point) {
    const Vector2 p = ToCanvas({point.x, point.y, 0});
    Log::Info(kTag, "[GuideMaskBase]: clicked mask. " + PointText(p));
    // The test uses canvas units, but the handler receives the original point.
    if (InsideTarget(p)) {
        if (auto* item = Item())
            item->OnBeginDrag(point);
    }
}

void RectGuideDragMask::OnDrag(Vector2 point) {
    if (auto* item = Item())
        item->OnDrag(point);
}

void RectGuideDragMask::OnEndDrag(Vector2 point) {
    if (auto* item = Item())
        item->OnEndDrag(point);
}

// ---- CircleGuideMask ----

void CircleGuideMask::Show() {
    GuideMaskBase::Show();
    // Closes the hole until RefreshMask opens it, so Show has to come before SetTarget or SetRect.
    material.slider = 0;
}

void CircleGuideMask::RefreshMask(bool transparent) {
    GuideMaskBase::RefreshMask(transparent);
    const auto c = CanvasCorners();
    // Half the diagonal, so the circle encloses the whole rectangle: 60 by 80 gives 50, and the
    // slider becomes 55 when customRadius is 0.
    _radius = Distance(c[0], c[2]) / 2 + static_cast<float>(customRadius);
    material.slider = _radius + RADIUS_COMPENSATE;
}

void CircleGuideMask::ReadTemplate(const boost::json::object& fields) {
    // A missing field or a value that is not an integer leaves customRadius as it was.
    if (const auto* v = fields.if_contains("customRadius"); v && v->is_int64())
        customRadius = static_cast<int>(v->as_int64());
}

}  // namespace tolvaro
