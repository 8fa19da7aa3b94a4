/*
 * Turns the positions of four draggable nodes into a chain of straight pieces and sends a fifth
 * node along it at an even speed. Init binds the nodes, the drag callbacks move the four points,
 * and onDraw copies their positions, so a drag during a run shows only in the next one. Path and
 * AlongPath hold the geometry and touch no panel state. The tween runs on after onDraw returns,
 * and is therefore killed before a new run and in OnDestroy.
 */
#include "debug/BezierCurvePanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/Log.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "engine/ui/Widgets.h"
#include "ui/UIManager.h"
#include "ui/UIPathHelper.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "BezierCurvePanel";

Vector3 Mix(Vector3 a, Vector3 b, double t) {
    const auto f = static_cast<float>(t);
    return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f};
}

double Distance(Vector3 a, Vector3 b) {
    const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

std::string Shown(Vector3 v) {
    char buffer[96];
    // snprintf cuts the text to the buffer, so huge coordinates shorten the log line instead of
    // overrunning it.
    std::snprintf(buffer, sizeof buffer, "(%.1f, %.1f, %.1f)", v.x, v.y, v.z);
    return buffer;
}

}  // namespace

BezierCurvePanel* BezierCurvePanel::showBezierCurvePanel() {
    UIPathHelper::setUIPath(ClassName, "GM/BezierCurvePanel");
    return UIManager::Instance().OpenPanel<BezierCurvePanel>();
}

void BezierCurvePanel::Init(const Args& args) {
    UIPanelBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    starNode = Handle<Node>(bind.Find("StartNode"));
    endNode = Handle<Node>(bind.Find("EndNode"));
    c1Node = Handle<Node>(bind.Find("C1Node"));
    c2Node = Handle<Node>(bind.Find("C2Node"));
    moveNode = Handle<Node>(bind.Find("MoveNode"));
    BindClick(bind.Get<Button>("DrawButton"), this, &BezierCurvePanel::onDraw);
    BindClick(bind.Get<Button>("CloseButton"), this, &BezierCurvePanel::OnClose);
}

std::vector<Vector3> BezierCurvePanel::Path(Vector3 start, Vector3 c1, Vector3 c2, Vector3 end) {
    std::vector<Vector3> path;
    // Ten pieces have eleven ends, hence the extra point here and the inclusive loop bound.
    path.reserve(kResolution + 1);
    for (int i = 0; i <= kResolution; ++i) {
        // Without the cast the integer division would give 0 for each i below kResolution.
        const double t = static_cast<double>(i) / kResolution;
        // De Casteljau: the cubic's point as repeated mixing of its four points.
        const Vector3 a = Mix(start, c1, t), b = Mix(c1, c2, t), c = Mix(c2, end, t);
        // For x values 0, 0, 10, 10 and t = 0.5: a, b, c are 0, 5, 10, their mixes 2.5 and 7.5,
        // and the point is 5.
        path.push_back(Mix(Mix(a, b, t), Mix(b, c, t), t));
    }
    // The ends exactly where the points are, whatever the rounding.
    path.front() = start;
    path.back() = end;
    return path;
}

// Measures the whole path, then walks it and uses up the wanted length piece by piece. With pieces
// of 30 and 10 and a share of 0.9, left starts at 36, is 6 after the first piece, and the point
// lies 0.6 along the second.
Vector3 BezierCurvePanel::AlongPath(const std::vector<Vector3>& path, double share) {
    if (path.empty())
        return {};
    if (share >= 1)
        return path.back();
    double total = 0;
    for (size_t i = 1; i < path.size(); ++i)
        total += Distance(path[i - 1], path[i]);
    double left = std::clamp(share, 0.0, 1.0) * total;
    for (size_t i = 1; i < path.size(); ++i) {
        const double piece = Distance(path[i - 1], path[i]);
        // Coinciding points make pieces of length 0, which must be skipped before the division.
        if (piece > 0 && left <= piece)
            return Mix(path[i - 1], path[i], left / piece);
        left -= piece;
    }
    // Reached when all points coincide, or when rounding leaves a small rest after the last piece.
    return path.back();
}

void BezierCurvePanel::onDraw() {
    Node* start = starNode.Get();
    Node* end = endNode.Get();
    Node* c1 = c1Node.Get();
    Node* c2 = c2Node.Get();
    Node* mover = moveNode.Get();
    if (!start || !end || !c1 || !c2 || !mover)
        return;
    const Vector3 p0 = start->transform().position, p3 = end->transform().position;
    const Vector3 q1 = c1->transform().position, q2 = c2->transform().position;
    Log::Info(kTag, "startPos = " + Shown(p0));
    Log::Info(kTag, "endPos = " + Shown(p3));
    Log::Info(kTag, "c1Pos = " + Shown(q1));
    Log::Info(kTag, "c2Pos = " + Shown(q2));
    // An earlier run would otherwise go on writing the same node's position against the new one.
    _move.Kill();
    mover->transform().position = p0;
    const Handle<Node> moving(mover);
    // The share grows linearly with time and AlongPath measures by length, so a quarter of
    // kDuration covers a quarter of the path, however unevenly the points lie. The callbacks hold
    // a Handle, not the raw pointer, because the node can be destroyed during the run.
    _move = Tween::To(
        mover, 0, 1, kDuration,
        [moving, path = Path(p0, q1, q2, p3)](double share) {
            if (Node* m = moving.Get())
                m->transform().position = AlongPath(path, share);
        },
        Ease::Linear, {}, [moving] { return static_cast<bool>(moving.Get()); });
}

void BezierCurvePanel::OnClose() {
    Close();
}

void BezierCurvePanel::OnBeginDrag(Vector2 point) {
    dragGo.Reset();
    dragFlag = false;
    // The pointer may hit a child of a point, so the search climbs through the parents and ends at
    // the panel's own node. The mover is not among the candidates and cannot be dragged.
    for (Node* hit = Input::RaycastAt(point); hit && hit != &node(); hit = hit->parent()) {
        for (const Handle<Node>* item : {&starNode, &endNode, &c1Node, &c2Node}) {
            if (item->Get() == hit) {
                dragGo = *item;
                dragFlag = true;
                return;
            }
        }
    }
}

void BezierCurvePanel::OnDrag(Vector2 point) {
    Node* dragged = dragGo.Get();
    if (!dragFlag || !dragged || !dragged->parent())
        return;
    // The position is set relative to the parent: a pointer at (500, 300) with the parent at (400,
    // 200) gives (100, 100). Only the parent's position is taken off, not a scale or rotation.
    const Vector3 origin = WorldPosition(*dragged->parent());
    dragged->transform().position = {point.x - origin.x, point.y - origin.y, 0};
}

void BezierCurvePanel::OnEndDrag(Vector2) {
    dragFlag = false;
    dragGo.Reset();
}

void BezierCurvePanel::OnDestroy() {
    _move.Kill();
    UIPanelBase::OnDestroy();
}

}  // namespace tolvaro
