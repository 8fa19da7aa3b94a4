#pragma once

#include <string_view>
#include <vector>

#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/Tween.h"
#include "engine/ui/Input.h"
#include "ui/UIBase.h"

namespace tolvaro {

// The testers' curve panel: four points (start, end and two control points) that a drag
// moves, and a mover that "DrawButton" sends along the cubic Bézier path they make. Built only
// into debug builds, opened from the GM panel. Template "GM/BezierCurvePanel": "StartNode",
// "EndNode", "C1Node", "C2Node", "MoveNode", "DrawButton", "CloseButton".
class BezierCurvePanel : public UIPanelBase, public DragHandler {
  public:
    static constexpr std::string_view ClassName = "BezierCurvePanel";
    static constexpr double kDuration = 20.0;
    // Straight pieces the path is measured in; the mover keeps one speed along them.
    static constexpr int kResolution = 10;

    static BezierCurvePanel* showBezierCurvePanel();

    Handle<Node> starNode, endNode, c1Node, c2Node, moveNode;
    // The point being dragged, while dragFlag holds.
    Handle<Node> dragGo;
    bool dragFlag = false;

    void Init(const Args& args) override;
    void onDraw();
    void OnClose();

    // A drag that begins on one of the four points moves it with the pointer.
    void OnBeginDrag(Vector2 point) override;
    void OnDrag(Vector2 point) override;
    void OnEndDrag(Vector2 point) override;

    // The cubic Bézier path from `start` to `end` with the control points `c1` and `c2`, as
    // kResolution straight pieces.
    static std::vector<Vector3> Path(Vector3 start, Vector3 c1, Vector3 c2, Vector3 end);
    // The point at `share` (0 to 1) of a path's length.
    static Vector3 AlongPath(const std::vector<Vector3>& path, double share);

  protected:
    void OnDestroy() override;

  private:
    TweenHandle _move;
};

}  // namespace tolvaro
