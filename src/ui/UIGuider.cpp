/*
 * Shows guides through four widgets: a mask with a hole, a pointer, a dialog and a mask with a
 * tip. The guide calls fetch their widget through GetOrOpen, which opens it at first use and keeps
 * it in a handle, and then show it. GuideRect, GuideCircle and GuideWithTip switch the HUD's guide
 * flag on, and the callbacks they give the mask switch it off after the caller's own has run. A
 * handle reads null once its widget is destroyed, which makes the next call open a new one.
 */
#include "ui/UIGuider.h"

#include "data/TableManager.h"
#include "engine/Log.h"
#include "ui/Hud.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "UIGuider";

// Opens the widget on the guide layer when the handle is empty (never opened, or destroyed
// with the UI by a restart), hidden, and puts it first or last among the guide widgets.
template <class T>
T* GetOrOpen(Handle<T>& held, bool first) {
    // A live widget is returned as it is: the setup and the sibling order below are applied once
    // per opening.
    if (T* widget = held.Get())
        return widget;
    T* widget = UIManager::Instance().OpenGuide<T>();
    if (!widget)
        return nullptr;
    // UIBase::DestroySelf keeps a permanent screen's node, so closing a guide leaves the widget
    // ready for the next one.
    widget->SetPermanent(true);
    widget->Init();
    held = Handle<T>(widget);
    // Masks are put first so that they lie under the arrow and the dialog.
    if (first)
        widget->node().SetAsFirstSibling();
    else
        widget->node().SetAsLastSibling();
    return widget;
}

bool Pointed(const GuideLook& look) {
    return look.showHand || look.showArrow;
}

template <class T>
const T* IfShown(const Handle<T>& mask) {
    // A mask counts as shown only when its node and all its parents are active and the widget
    // itself says so; an empty handle gives null.
    const T* m = mask.Get();
    return m && m->node().activeInHierarchy() && m->shown() ? m : nullptr;
}

}  // namespace

void UIGuider::SetGuideFlag(bool on) {
    if (Hud* hud = Hud::Current())
        hud->SetGuideFlag(on);
}

GuideMaskController* UIGuider::GetOrCreateMaskGuide() {
    return GetOrOpen(_guideMaskController, true);
}

GuideMaskWithTipController* UIGuider::GetOrCreateMaskWithTipGuide() {
    return GetOrOpen(_guideMaskWithTipController, true);
}

const GuideMaskController* UIGuider::ShownMask() const {
    // The tip mask is asked first and so wins if both masks are showing.
    if (const GuideMaskWithTipController* tip = ShownTip())
        return tip;
    return IfShown(_guideMaskController);
}

const GuideMaskWithTipController* UIGuider::ShownTip() const {
    return IfShown(_guideMaskWithTipController);
}

GuideArrowController* UIGuider::GetOrCreateArrowGuide() {
    return GetOrOpen(_guideArrowController, false);
}

GuideDialogController* UIGuider::GetOrCreateDialogGuide() {
    return GetOrOpen(_guideDialogController, false);
}

std::function<void()> UIGuider::Wrapped(bool pointed, std::function<void()> onClick) {
    return [pointed, onClick = std::move(onClick)] {
        if (pointed) {
            // The service is looked up at click time and not captured, since it may be gone by
            // then.
            if (UIGuider::HasInstance()) {
                // The arrow is hidden before onClick runs, so an arrow that onClick itself shows
                // stays up.
                if (auto* arrow = UIGuider::Instance()._guideArrowController.Get())
                    arrow->Hide();
            }
            if (onClick)
                onClick();
        }
        SetGuideFlag(false);
    };
}

void UIGuider::Point(Node* target, Vector2 worldPos, const GuideLook& look) {
    if (!look.showHand && !look.showArrow)
        return;
    GuideArrowController* arrow = GetOrCreateArrowGuide();
    if (!arrow)
        return;
    // Past the check above, passing showHand alone is enough: false means the arrow. A target node
    // takes precedence over worldPos.
    if (target)
        arrow->Show(*target, look.showHand, look.offset);
    else
        arrow->Show(worldPos, look.showHand, look.offset, look.scale);
}

// The click callback travels with the mask; Point only adds the hand or arrow and gets no
// callback.
void UIGuider::GuideRect(Node& target, std::function<void()> onClickRect, const GuideLook& look) {
    SetGuideFlag(true);
    if (GuideMaskController* mask = GetOrCreateMaskGuide())
        mask->Show(&target, MaskType::RectHole, Wrapped(Pointed(look), std::move(onClickRect)),
                   look.touchToHide, look.transparentMask);
    Point(&target, {}, look);
}

// There is no node here: the hole is given by a point and a size, and the null target makes Point
// use worldPos.
void UIGuider::GuideRect(Vector2 worldPos, float width, float height,
                         std::function<void()> onClickRect, const GuideLook& look) {
    SetGuideFlag(true);
    if (GuideMaskController* mask = GetOrCreateMaskGuide())
        mask->Show(worldPos, width, height, MaskType::RectHole,
                   Wrapped(Pointed(look), std::move(onClickRect)), look.touchToHide,
                   look.transparentMask);
    Point(nullptr, worldPos, look);
}

void UIGuider::GuideCircle(Node& target, std::function<void()> onClickCircle,
                           const GuideLook& look) {
    SetGuideFlag(true);
    if (GuideMaskController* mask = GetOrCreateMaskGuide())
        mask->Show(&target, MaskType::CircleHole, Wrapped(Pointed(look), std::move(onClickCircle)),
                   look.touchToHide, look.transparentMask);
    Point(&target, {}, look);
}

void UIGuider::GuideCircle(Vector2 worldPos, float width, float height,
                           std::function<void()> onClickCircle, const GuideLook& look) {
    SetGuideFlag(true);
    if (GuideMaskController* mask = GetOrCreateMaskGuide())
        mask->Show(worldPos, width, height, MaskType::CircleHole,
                   Wrapped(Pointed(look), std::move(onClickCircle)), look.touchToHide,
                   look.transparentMask);
    Point(nullptr, worldPos, look);
}

void UIGuider::GuideRectDrag(Node& target, DragHandler* dragHandler, bool transparentMask,
                             const std::string& dragItemTag) {
    // Unlike the click guides, a drag guide leaves the HUD's flag alone and shows no pointer; the
    // drag handler goes straight to the mask.
    if (GuideMaskController* mask = GetOrCreateMaskGuide())
        mask->ShowDrag(&target, dragHandler, transparentMask, dragItemTag);
}

void UIGuider::GuideWithTip(Vector2 worldPos, Vector2 rect, Vector3 tipPos, const std::string& tips,
                            bool touchAny, bool showHand, Vector2 offset,
                            std::function<void()> onClickTarget, bool transparentMask,
                            MaskType maskType, float scale) {
    SetGuideFlag(true);
    // Unlike Wrapped, this runs the caller's callback whether or not a hand is shown. The tip mask
    // is hidden first, so a tip that the callback opens is not hidden again.
    auto wrapped = [onClickTarget = std::move(onClickTarget)] {
        if (UIGuider::HasInstance()) {
            if (auto* tip = UIGuider::Instance()._guideMaskWithTipController.Get())
                tip->Hide();
        }
        if (onClickTarget)
            onClickTarget();
        SetGuideFlag(false);
    };
    if (GuideMaskWithTipController* mask = GetOrCreateMaskWithTipGuide())
        mask->Show(worldPos, rect, maskType, std::move(wrapped), tipPos, tips, touchAny,
                   transparentMask);
    // showArrow keeps its default of false, so without a hand Point returns before it opens the
    // arrow widget.
    Point(nullptr, worldPos, {.showHand = showHand, .offset = offset, .scale = scale});
}

void UIGuider::WeakGuide(Node& target, Vector2 offset) {
    if (GuideArrowController* arrow = GetOrCreateArrowGuide())
        arrow->Show(target, true, offset);
}

void UIGuider::GuideDialog(int dialogId, bool withoutMask, std::function<void()> onOk) {
    const TableGuideDialog* row = TableManager::GetGuideDialogById(dialogId);
    if (!row)
        Log::Error(kTag, "GuideDialog(): the dialog table has no id " + std::to_string(dialogId) +
                             "; the dialog shows no text");
    GuideDialogController* dialog = GetOrCreateDialogGuide();
    if (!dialog) {
        // Without a dialog there is nothing to confirm: the step goes on.
        if (onOk)
            onOk();
        return;
    }
    // Each field has a fallback for a missing row: empty text, position (0, 0) and showOk false.
    // The caller's onOk is handed over either way.
    dialog->Show(row ? row->content : std::string(),
                 {static_cast<float>(row ? row->x : 0), static_cast<float>(row ? row->y : 0)},
                 row && row->showOk, withoutMask, std::move(onOk));
}

void UIGuider::Hide() {
    // The custom mask is destroyed, while the four widgets are only hidden and stay open for
    // reuse. Reading the handles directly, and not through GetOrOpen, keeps Hide from opening a
    // widget just to hide it.
    if (Node* mask = _customMask.Get())
        Node::Destroy(*mask);
    _customMask.Reset();
    if (auto* m = _guideMaskController.Get())
        m->Hide();
    if (auto* a = _guideArrowController.Get())
        a->Hide();
    if (auto* d = _guideDialogController.Get())
        d->Hide();
    if (auto* t = _guideMaskWithTipController.Get())
        t->Hide();
}

void UIGuider::SetCustomMask(Node* mask) {
    if (!mask)
        return;
    _customMask = Handle<Node>(mask);
    UIManager& ui = UIManager::Instance();
    if (Node* layer = ui.GuideNode()) {
        mask->SetParent(layer);
        mask->SetAsFirstSibling();
    }
    // The transform is overwritten after the change of parent, so nothing of the mask's former
    // placement remains.
    Transform& t = mask->transform();
    t.position = {};
    t.rotation = {};
    // Divides the canvas scale out, so that mask and canvas together come to 0.01: a canvas scale
    // of 0.02 gives 0.5. A scale of 0 is replaced by 1 to avoid dividing by zero.
    const float canvasScale = ui.node().transform().scale.x;
    const float s = 0.01f / (canvasScale != 0 ? canvasScale : 1);
    t.scale = {s, s, 1};
}

}  // namespace tolvaro
