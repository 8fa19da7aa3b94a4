#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/Timer.h"
#include "engine/ui/Input.h"
#include "ui/UIBase.h"

namespace tolvaro {

// Lets every touch on the pointing hand or arrow through to what lies under it, so that the
// pointer never blocks the game: pointer-down and pointer-up reach every node under the point,
// in hit order; the click reaches the topmost receiver under it and a drag the topmost drag
// handler (a drag guide's mask under a hand that demonstrates the drag). The first
// pointer-down also calls a one-shot callback.
class GuideArrowMask : public Component,
                       public PointerClickHandler,
                       public PointerHandler,
                       public DragHandler {
  public:
    void SetTouchCallback(std::function<void()> callback) { _onTouch = std::move(callback); }

    void OnPointerDown(Vector2 point) override;
    void OnPointerUp(Vector2 point) override;
    void OnPointerClick(Vector2 point) override;
    void OnBeginDrag(Vector2 point) override;
    void OnDrag(Vector2 point) override;
    void OnEndDrag(Vector2 point) override;

  private:
    std::vector<Handle<Node>> Under(Vector2 point) const;
    DragHandler* Dragged() const;

    std::function<void()> _onTouch;
    Handle<Node> _dragNode;
    DragHandler* _drag = nullptr;
};

// The pointing hand (with its appearing and tapping motion) or the arrow over a target, and the
// hand's looping drag demonstration.
class GuideArrowController : public UIGuideBase {
  public:
    // The screen opened with arguments stays callable beside the overloads below.
    using UIBase::Show;
    static constexpr std::string_view ClassName = "GuideArrowController";
    static constexpr Vector2 DEFAULT_OFFSET{0, 0};

    Handle<Node> hand;
    Handle<Node> arrow;
    Handle<Node> handNode;

    void Init(const Args& args) override;
    void Init();
    void Hide() override;

    void Show(Node& target, bool handOrArrow, Vector2 offset);
    // A scale of 1 leaves the hand's holder at its scale.
    void Show(Vector2 worldPos, bool handOrArrow, Vector2 offset, float scale);
    // The hand drags from `target1` to `target2` again and again.
    void ShowDrag(Node& target1, Node& target2, float scale, bool enableAnim);

    // A world position in the canvas units of the widget's parent; (0, 0) without a canvas.
    Vector2 ToCanvas(Vector3 world);
    bool dragAnimRunning() const { return _animSeq.IsActive(); }

  protected:
    void OnDestroy() override;

  private:
    void Point(Vector3 world, bool handOrArrow, Vector2 offset);
    void StopDrag();
    void DragCycle(Vector2 from, Vector2 to, float scale);

    Handle<Node> _canvas;
    TimerHandle _animSeq;
};

}  // namespace tolvaro
