#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/Timer.h"
#include "engine/ui/Input.h"
#include "engine/ui/Widgets.h"

namespace tolvaro {

// What the mask's shader reads: the mask colour is drawn everywhere except inside the hole, a
// circle of radius `slider` or a rectangle of half size (`sliderX`, `sliderY`) around `center`,
// all in canvas units.
struct GuideMaskMaterial {
    Vector2 center;
    float slider = 0;
    float sliderX = 0;
    float sliderY = 0;
};

// A full-screen dark mask with a hole over a target. It catches every tap; a tap strictly
// inside the target's rectangle (the circle's too) hides it and calls the target's callback
// once. Coordinates are the local units of the canvas above the mask.
class GuideMaskBase : public Component, public PointerClickHandler {
  public:
    static constexpr float kMaskAlpha = 145.0f / 255.0f;

    // World corners of the target: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> corners{};
    Vector2 targetCenter;
    GuideMaskMaterial material;

    void OnPointerClick(Vector2 point) override;
    // The target's world corners (the mask's own when `target` is null).
    virtual void SetTarget(Node* target, std::function<void()> onClickTarget, bool touchToHide,
                           bool transparentMask);
    // An area of `width` x `height` world units around `worldPos`.
    virtual void SetRect(Vector2 worldPos, float width, float height,
                         std::function<void()> onClickTarget, bool touchToHide,
                         bool transparentMask);
    // Any tap calls back, once `closeTime` seconds have passed.
    virtual void setTouchAnyToCallback(bool touchAnyToCallback, double closeTime);
    virtual void RefreshMask(bool transparent);
    virtual void Show();
    virtual void Hide();

    // A world position in canvas units.
    Vector2 ToCanvas(Vector3 world);
    // Strictly inside the target's rectangle (an edge counts as outside).
    bool InsideTarget(Vector2 canvasPoint);
    bool HasCallback() const { return static_cast<bool>(_onClickTarget); }

  protected:
    void OnDestroy() override;
    void TakeAndCall();
    std::array<Vector2, 4> CanvasCorners();

    Handle<Node> _canvas;
    std::function<void()> _onClickTarget;
    bool _touchToHide = false;
    bool _touchAnyToCallback = false;
    bool _canTouchAnyToClose = false;
    TimerHandle _touchAnyDelay;
};

class RectGuideMask : public GuideMaskBase {
  public:
    void RefreshMask(bool transparent) override;
    float targetOffsetX() const { return _targetOffsetX; }
    float targetOffsetY() const { return _targetOffsetY; }

  protected:
    float _targetOffsetX = 0;
    float _targetOffsetY = 0;
};

// The rectangle that lets a drag starting inside the hole reach the dragged item.
class RectGuideDragMask : public RectGuideMask, public DragHandler, public PointerHandler {
  public:
    void SetTarget(Node* target, DragHandler* dragHandler, bool transparentMask,
                   const std::string& dragItemTag);
    using RectGuideMask::SetTarget;
    const std::string& tag() const { return _tag; }

    void OnPointerDown(Vector2) override;
    void OnPointerUp(Vector2) override;
    void OnBeginDrag(Vector2 point) override;
    void OnDrag(Vector2 point) override;
    void OnEndDrag(Vector2 point) override;

  private:
    DragHandler* Item();

    Handle<Node> _dragItem;
    DragHandler* _targetDragHandler = nullptr;
    std::string _tag;
};

class CircleGuideMask : public GuideMaskBase, public TemplateComponent {
  public:
    static constexpr float RADIUS_COMPENSATE = 5;
    int customRadius = 0;

    void Show() override;
    void RefreshMask(bool transparent) override;
    float radius() const { return _radius; }
    void ReadTemplate(const boost::json::object& fields) override;

  private:
    float _radius = 0;
};

}  // namespace tolvaro
