/*
 * Points a hand or an arrow at a place, or loops a hand dragging between two places, and hands
 * touches on the mask to whatever lies beneath it. Show and ShowDrag both stop the running drag
 * first, so a new pointer replaces the old one. The drag loop is a chain of timers, each starting
 * tweens and scheduling the next step in _animSeq until StopDrag cancels it. The mask looks up its
 * receivers afresh for each press, release and click, but a drag stays with the handler found when
 * it began.
 */
#include "ui/GuideArrowController.h"

#include "engine/Tween.h"
#include "engine/ui/Animator.h"
#include "engine/ui/ScreenTemplate.h"
#include "engine/ui/Widgets.h"

namespace tolvaro {
namespace {

// A node counts as within itself, and a null node is within nothing.
bool IsWithin(const Node* node, const Node& ancestor) {
    for (; node; node = node->parent()) {
        if (node == &ancestor)
            return true;
    }
    return false;
}

void SetScale(Node* node, float scale) {
    if (node)
        node->transform().scale = {scale, scale, 1};
}

// Replaces the whole colour, so any tint on the image becomes white.
void SetAlpha(Node* node, float alpha) {
    if (auto* image = node ? node->GetComponent<Image>() : nullptr)
        image->color = Color{1, 1, 1, alpha};
}

// One drag cycle lasts 0.3 + 1.0 + 0.2 + 0.5 = 2.0; kFadeIn runs inside kShrink and must not
// outlast it if the hand is to be opaque before it moves.
constexpr double kShrink = 0.3, kFadeIn = 0.2, kMove = 1.0, kGrow = 0.2, kWait = 0.5;

}  // namespace

// ---- GuideArrowMask ----

// Every node under the point but this widget's own, topmost first; held by handle, since what
// a passed-on touch runs may destroy some of them.
std::vector<Handle<Node>> GuideArrowMask::Under(Vector2 point) const {
    std::vector<Handle<Node>> under;
    for (Node* hit : Input::RaycastAllAt(point)) {
        if (!IsWithin(hit, node()))
            under.emplace_back(hit);
    }
    return under;
}

void GuideArrowMask::OnPointerDown(Vector2 point) {
    // Taken out and cleared before it runs, so it fires once and a callback that sets a new one
    // does not have it wiped.
    auto touch = std::move(_onTouch);
    _onTouch = nullptr;
    if (touch)
        touch();
    // Looked up after the callback, so nodes it has just shown or hidden are treated as they now
    // stand.
    for (const Handle<Node>& hit : Under(point)) {
        if (Node* n = hit.Get()) {
            if (auto* handler = n->GetComponent<PointerHandler>())
                handler->OnPointerDown(point);
        }
    }
}

void GuideArrowMask::OnPointerUp(Vector2 point) {
    for (const Handle<Node>& hit : Under(point)) {
        if (Node* n = hit.Get()) {
            if (auto* handler = n->GetComponent<PointerHandler>())
                handler->OnPointerUp(point);
        }
    }
}

// Replays a press and a release before the click, then looks the nodes up again because those
// handlers may have changed the tree.
void GuideArrowMask::OnPointerClick(Vector2 point) {
    OnPointerDown(point);
    OnPointerUp(point);
    // The click goes to the topmost receiver only, as the finger's would: a guide's mask
    // under the hand takes it, and the button in the mask's hole is not pressed a second time.
    for (const Handle<Node>& hit : Under(point)) {
        Node* n = hit.Get();
        if (!n || !n->activeInHierarchy())
            continue;
        // A button or toggle that is not interactable does not end the search: the same node's
        // PointerClickHandler is tried next, then the nodes below.
        if (auto* button = n->GetComponent<Button>(); button && button->IsInteractable()) {
            button->Press();
            return;
        }
        if (auto* toggle = n->GetComponent<Toggle>(); toggle && toggle->IsInteractable()) {
            toggle->Press();
            return;
        }
        if (auto* handler = n->GetComponent<PointerClickHandler>()) {
            handler->OnPointerClick(point);
            return;
        }
    }
}

void GuideArrowMask::OnBeginDrag(Vector2 point) {
    _drag = nullptr;
    _dragNode.Reset();
    // The topmost node under the hand and its parents, as the finger's drag would find them.
    const std::vector<Handle<Node>> under = Under(point);
    // The nearest handler up the parent chain wins; nodes lying beneath the topmost one are not
    // tried.
    for (Node* n = under.empty() ? nullptr : under.front().Get(); n && !_drag; n = n->parent()) {
        if (auto* handler = n->GetComponent<DragHandler>()) {
            _drag = handler;
            _dragNode = Handle<Node>(n);
        }
    }
    if (DragHandler* handler = Dragged())
        handler->OnBeginDrag(point);
}

// _drag is a raw pointer, so it is used only while the handle to its node still resolves; a node
// destroyed in mid-drag ends the forwarding.
DragHandler* GuideArrowMask::Dragged() const {
    return _dragNode ? _drag : nullptr;
}

void GuideArrowMask::OnDrag(Vector2 point) {
    if (DragHandler* handler = Dragged())
        handler->OnDrag(point);
}

void GuideArrowMask::OnEndDrag(Vector2 point) {
    DragHandler* handler = Dragged();
    // State is reset before the handler runs, so whatever the handler does finds no drag in
    // progress here.
    _drag = nullptr;
    _dragNode.Reset();
    if (handler)
        handler->OnEndDrag(point);
}

// ---- GuideArrowController ----

void GuideArrowController::Init(const Args& args) {
    UIGuideBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    handNode = Handle<Node>(bind.Find("HandNode"));
    hand = Handle<Node>(bind.Find("HandNode/Hand"));
    arrow = Handle<Node>(bind.Find("Arrow"));
    Init();
}

void GuideArrowController::Init() {
    Hide();
}

void GuideArrowController::Hide() {
    StopDrag();
    node().SetActive(false);
}

void GuideArrowController::OnDestroy() {
    StopDrag();
}

// Converts by the topmost ancestor's origin and scale, ignoring rotation: with origin x 10 and
// scale 0.01, world x 12 gives (12 - 10) / 0.01 = 200. The ancestor is cached and searched for
// again once its handle is empty. A zero scale divides by 1, and a widget without a parent gets
// (0, 0).
Vector2 GuideArrowController::ToCanvas(Vector3 world) {
    if (!_canvas) {
        Node* top = node().parent();
        while (top && top->parent())
            top = top->parent();
        _canvas = Handle<Node>(top);
    }
    Node* canvas = _canvas.Get();
    if (!canvas)
        return {0, 0};
    const Vector3 origin = WorldPosition(*canvas);
    const Vector3 scale = WorldScale(*canvas);
    return {(world.x - origin.x) / (scale.x != 0 ? scale.x : 1),
            (world.y - origin.y) / (scale.y != 0 ? scale.y : 1)};
}

// Both halves are needed: cancelling only the timer leaves the current tweens running, and killing
// only the tweens lets the next step start new ones.
void GuideArrowController::StopDrag() {
    _animSeq.Cancel();
    if (Node* h = handNode.Get())
        Tween::Kill(h);
    if (Node* h = hand.Get())
        Tween::Kill(h);
}

void GuideArrowController::Point(Vector3 world, bool handOrArrow, Vector2 offset) {
    StopDrag();
    node().SetActive(true);
    if (Node* h = hand.Get())
        h->SetActive(handOrArrow);
    if (Node* a = arrow.Get())
        a->SetActive(!handOrArrow);
    // The holder is what gets positioned, while visibility and the scale reset below apply to the
    // hand inside it.
    Node* pointer = handOrArrow ? handNode.Get() : arrow.Get();
    if (pointer) {
        const Vector2 p = ToCanvas(world);
        pointer->transform().position = {p.x + offset.x, p.y + offset.y, 0};
    }
    if (Node* h = hand.Get()) {
        SetScale(h, 0);
        // ShowDrag may have left the animator disabled.
        if (auto* animator = h->GetComponent<Animator>())
            animator->SetEnabled(true);
    }
}

void GuideArrowController::Show(Node& target, bool handOrArrow, Vector2 offset) {
    // The target's position is read once, so the pointer does not follow a target that moves
    // later.
    Point(WorldPosition(target), handOrArrow, offset);
    SetScale(&node(), 1);
}

void GuideArrowController::Show(Vector2 worldPos, bool handOrArrow, Vector2 offset, float scale) {
    Point({worldPos.x, worldPos.y, 0}, handOrArrow, offset);
    if (scale != 1)
        SetScale(handNode.Get(), scale);
}

void GuideArrowController::ShowDrag(Node& target1, Node& target2, float scale, bool enableAnim) {
    StopDrag();
    node().SetActive(true);
    if (Node* h = hand.Get())
        h->SetActive(true);
    if (Node* a = arrow.Get())
        a->SetActive(false);
    // Both ends are fixed here and reused by every cycle, even if the targets move.
    const Vector2 from = ToCanvas(WorldPosition(target1));
    const Vector2 to = ToCanvas(WorldPosition(target2));
    SetScale(handNode.Get(), 0);
    if (Node* h = hand.Get()) {
        if (auto* animator = h->GetComponent<Animator>())
            animator->SetEnabled(enableAnim);
    }
    DragCycle(from, to, scale);
}

// Runs one cycle and schedules the next. With scale 2 the holder shrinks from 2 to 1.8 while the
// hand fades in, travels, then grows back to 2 while fading out. If either node is gone nothing is
// scheduled and the loop ends.
void GuideArrowController::DragCycle(Vector2 from, Vector2 to, float scale) {
    Node* holder = handNode.Get();
    Node* image = hand.Get();
    if (!holder || !image)
        return;
    SetScale(holder, scale);
    // The jump back to the start goes unseen, since the previous cycle ended with the hand fully
    // transparent.
    holder->transform().position = {from.x, from.y, 0};
    SetAlpha(image, 0);
    // The callbacks hold handles because the nodes can be destroyed between steps.
    Handle<Node> h(holder), img(image);
    auto alive = [h] { return static_cast<bool>(h); };
    Tween::To(
        holder, scale, 0.9 * scale, kShrink,
        [h](double v) { SetScale(h.Get(), static_cast<float>(v)); }, Ease::Linear, {}, alive);
    Tween::To(
        image, 0, 1, kFadeIn, [img](double v) { SetAlpha(img.Get(), static_cast<float>(v)); },
        Ease::Linear, {}, [img] { return static_cast<bool>(img); });
    Handle<GuideArrowController> self(this);
    // Waits exactly as long as the shrink, so the two scale tweens and the move never overlap.
    _animSeq = Timer::Delay(kShrink, [self, h, img, from, to, scale] {
        auto alive = [h] { return static_cast<bool>(h); };
        Tween::To(
            h.Get(), 0, 1, kMove,
            [h, from, to](double t) {
                // At t = 0.25, a drag from x 0 to x 200 stands at 50.
                if (Node* n = h.Get())
                    n->transform().position = {static_cast<float>(from.x + (to.x - from.x) * t),
                                               static_cast<float>(from.y + (to.y - from.y) * t), 0};
            },
            Ease::Linear, {}, alive);
        if (!self)
            return;
        // Overwrites the timer that has just fired, so _animSeq names the pending step and
        // StopDrag can cancel the chain at any stage.
        self->_animSeq = Timer::Delay(kMove, [self, h, img, from, to, scale] {
            Tween::To(
                h.Get(), 0.9 * scale, scale, kGrow,
                [h](double v) { SetScale(h.Get(), static_cast<float>(v)); }, Ease::Linear, {},
                [h] { return static_cast<bool>(h); });
            Tween::To(
                img.Get(), 1, 0, kGrow,
                [img](double v) { SetAlpha(img.Get(), static_cast<float>(v)); }, Ease::Linear, {},
                [img] { return static_cast<bool>(img); });
            if (!self)
                return;
            // The fade-out and the pause share one delay, 0.2 + 0.5 = 0.7.
            self->_animSeq = Timer::Delay(kGrow + kWait, [self, from, to, scale] {
                if (auto* arrowWidget = self.Get())
                    arrowWidget->DragCycle(from, to, scale);
            });
        });
    });
}

}  // namespace tolvaro
