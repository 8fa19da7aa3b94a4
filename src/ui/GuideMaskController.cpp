/*
 * Switches between the circle, rectangle and drag masks of the guide layer and hands the chosen
 * one its target. Each way of showing a mask first hides all shapes, then activates the
 * controller's node and the shape, and only then sets the target, because showing the circle
 * closes its hole. The tip variant reuses this path and adds a text box placed at a world
 * position. Shapes that the template lacks leave empty handles and are skipped.
 */
#include "ui/GuideMaskController.h"

#include "engine/ui/ScreenTemplate.h"
#include "ui/UIUtil.h"

namespace tolvaro {
namespace {

constexpr double kTipTouchAnyDelay = 0.7;

template <class T>
void Deactivate(const Handle<T>& shape) {
    if (T* s = shape.Get())
        s->Hide();
}

}  // namespace

void GuideMaskController::BindMasks() {
    NodeBinder bind(node(), loader().PrefabName);
    if (auto* c = bind.Get<CircleGuideMask>("CircleMask"))
        circleMask = Handle<CircleGuideMask>(c);
    if (auto* r = bind.Get<RectGuideMask>("RectMask"))
        rectMask = Handle<RectGuideMask>(r);
    if (auto* d = bind.Get<RectGuideDragMask>("RectDragMask"))
        rectDragMask = Handle<RectGuideDragMask>(d);
}

void GuideMaskController::Init(const Args& args) {
    UIGuideBase::Init(args);
    // Binding comes first because Init() hides the shapes through these handles.
    BindMasks();
    Init();
}

void GuideMaskController::Init() {
    Deactivate(circleMask);
    Deactivate(rectMask);
    Deactivate(rectDragMask);
}

void GuideMaskController::Hide() {
    // Only the shapes are hidden; the controller's own node keeps its active state.
    Init();
}

GuideMaskBase* GuideMaskController::ShapeFor(MaskType maskType) {
    if (maskType == MaskType::RectHole)
        return rectMask.Get();
    // NoHole shares the circle with CircleHole; ShowShape tells the two apart.
    return circleMask.Get();
}

GuideMaskBase* GuideMaskController::shown() const {
    for (GuideMaskBase* shape : {static_cast<GuideMaskBase*>(circleMask.Get()),
                                 static_cast<GuideMaskBase*>(rectMask.Get()),
                                 static_cast<GuideMaskBase*>(rectDragMask.Get())}) {
        // Looks at the shape's own active flag, so a hidden parent does not make this null.
        if (shape && shape->node().activeSelf())
            return shape;
    }
    return nullptr;
}

GuideMaskBase* GuideMaskController::ShowShape(MaskType maskType) {
    // Init() is virtual, so in the tip variant this hides the tip as well.
    Init();
    node().SetActive(true);
    GuideMaskBase* shape = ShapeFor(maskType);
    if (shape)
        shape->Show();
    // For NoHole the circle is on screen with its slider at 0, and null keeps the callers from
    // giving it a target that would open a hole.
    return maskType == MaskType::NoHole ? nullptr : shape;
}

void GuideMaskController::Show(Node* target, MaskType maskType, std::function<void()> onClickTarget,
                               bool touchToHide, bool transparentMask) {
    if (GuideMaskBase* shape = ShowShape(maskType))
        shape->SetTarget(target, std::move(onClickTarget), touchToHide, transparentMask);
}

void GuideMaskController::Show(Vector2 worldPos, float width, float height, MaskType maskType,
                               std::function<void()> onClickTarget, bool touchToHide,
                               bool transparentMask) {
    if (GuideMaskBase* shape = ShowShape(maskType))
        shape->SetRect(worldPos, width, height, std::move(onClickTarget), touchToHide,
                       transparentMask);
}

void GuideMaskController::ShowDrag(Node* target, DragHandler* dragHandler, bool transparentMask,
                                   const std::string& dragItemTag) {
    // No MaskType selects the drag shape, so the steps of ShowShape are repeated here for it.
    Init();
    node().SetActive(true);
    if (RectGuideDragMask* shape = rectDragMask.Get()) {
        shape->Show();
        shape->SetTarget(target, dragHandler, transparentMask, dragItemTag);
    }
}

// ---- GuideMaskWithTipController ----

void GuideMaskWithTipController::Init(const Args& args) {
    // Calls UIGuideBase directly: going through GuideMaskController::Init(args) would run the
    // virtual Init() before the tip is bound.
    UIGuideBase::Init(args);
    BindMasks();
    NodeBinder bind(node(), loader().PrefabName);
    tipNode = Handle<Node>(bind.Find("Tip"));
    if (auto* label = bind.Get<Text>("Tip/Label"))
        contentLabel = Handle<Text>(label);
    Init();
}

void GuideMaskWithTipController::Init() {
    GuideMaskController::Init();
    if (Node* tip = tipNode.Get())
        tip->SetActive(false);
}

void GuideMaskWithTipController::Hide() {
    Init();
}

void GuideMaskWithTipController::Show(Vector2 worldPos, Vector2 rect, MaskType maskType,
                                      std::function<void()> onClickTarget, Vector3 tipPos,
                                      const std::string& content, bool touchAnyToHide,
                                      bool transparentMask) {
    if (GuideMaskBase* shape = ShowShape(maskType)) {
        // Called for false too, which clears the any-tap mode left by an earlier Show.
        shape->setTouchAnyToCallback(touchAnyToHide, kTipTouchAnyDelay);
        shape->SetRect(worldPos, rect.x, rect.y, std::move(onClickTarget), true, transparentMask);
    }
    Node* tip = tipNode.Get();
    if (!tip)
        return;
    tip->SetActive(true);
    // The tip's position is local to its parent, so the parent's offset and scale are undone:
    // world x 500 with parent x 200 and scale 2 gives 150. Without a parent, the offset is 0 and
    // the scale 1.
    const Vector3 parent = tip->parent() ? WorldPosition(*tip->parent()) : Vector3{};
    const Vector3 parentScale = tip->parent() ? WorldScale(*tip->parent()) : Vector3{1, 1, 1};
    tip->transform().position = {(tipPos.x - parent.x) / (parentScale.x ? parentScale.x : 1),
                                 (tipPos.y - parent.y) / (parentScale.y ? parentScale.y : 1), 0};
    UIUtil::popupAnim(*tip);
    if (Text* label = contentLabel.Get())
        label->text = content;
}

}  // namespace tolvaro
