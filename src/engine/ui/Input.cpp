#include "engine/ui/Input.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/FrameCosts.h"
#include "engine/Log.h"
#include "engine/Physics2D.h"
#include "engine/SceneLoader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Pointer.h"

namespace tolvaro {
namespace {

std::string& Miss() {
    static std::string miss;
    return miss;
}

constexpr const char* kTag = "Input";

std::vector<std::function<void()>>& PendingDeliveries() {
    static std::vector<std::function<void()>> pending;
    return pending;
}

// Runs what a gesture sets off in the input pass: held for the next frame's while a frame
// runs, at once between frames.
void Deliver(std::function<void()> delivery) {
    if (Engine::Instance().InFrame()) {
        // A touch is handled over two frames: hit-tested in the one it is made in, delivered in
        // the next one's input pass. Neither is a frame in which the player only looks.
        FrameCosts::MarkWork();
        PendingDeliveries().push_back(std::move(delivery));
    } else {
        delivery();
    }
}

// The node a held gesture lands on, or null (logged) when it was destroyed meanwhile.
Node* StillThere(const Handle<Node>& node, const std::string& what) {
    Node* alive = node.Get();
    if (!alive)
        Log::Warning(kTag, "the " + what + " found its receiver gone");
    return alive;
}

Handle<Node>& Pressed() {
    static Handle<Node> pressed;
    return pressed;
}
Vector2& PressedAt() {
    static Vector2 at;
    return at;
}

bool BlocksRaycasts(const Node& node) {
    for (const Node* n = &node; n; n = n->parent()) {
        if (const auto* group = n->GetComponent<CanvasGroup>(); group && !group->blocksRaycasts)
            return false;
    }
    return true;
}

// Drawn by the world's camera: the nearest canvas over the node is a world-space one.
bool InWorldSpace(const Node& node) {
    for (const Node* n = &node; n; n = n->parent()) {
        if (const auto* canvas = n->GetComponent<Canvas>())
            return canvas->renderMode == Canvas::RenderMode::WorldSpace;
    }
    return false;
}

bool IsWithin(const Node* node, const Node& ancestor) {
    for (; node; node = node->parent()) {
        if (node == &ancestor)
            return true;
    }
    return false;
}

std::string PathOf(const Node& node) {
    std::string path = node.name();
    for (const Node* p = node.parent(); p; p = p->parent())
        path = p->name() + "/" + path;
    return path;
}

bool Fail(std::string why) {
    Miss() = std::move(why);
    return false;
}

Node* Resolve(std::string_view path) {
    Node* node = SceneLoader::FindNode(path);
    if (!node)
        Fail("no node at " + std::string(path));
    return node;
}

// The point a gesture at `node` lands on, when it reaches the node.
bool Reach(Node& node, Vector2& point) {
    if (!node.activeInHierarchy())
        return Fail(node.name() + " is not active");
    point = WorldRectOf(node).center();
    Node* hit = Input::RaycastAt(point);
    if (!hit)
        return Fail("nothing catches a touch at " + node.name());
    if (!IsWithin(hit, node))
        return Fail(PathOf(node) + " is covered by " + PathOf(*hit));
    return true;
}

template <class T>
T* InParents(Node* node) {
    for (; node; node = node->parent()) {
        if (T* found = node->GetComponent<T>())
            return found;
    }
    return nullptr;
}

}  // namespace

const std::string& Input::LastMiss() {
    return Miss();
}

bool Input::Pending() {
    return !PendingDeliveries().empty();
}

void Input::DeliverPending() {
    if (PendingDeliveries().empty())
        return;
    FrameCosts::Part cost("input");
    // A frame in which the player touched is not one in which the player only looks.
    FrameCosts::MarkWork();
    // A delivery may make gestures of its own (a test's receiver): they wait for the next pass.
    std::vector<std::function<void()>> pending = std::move(PendingDeliveries());
    PendingDeliveries().clear();
    for (auto& delivery : pending)
        delivery();
}

void Input::Clear() {
    PendingDeliveries().clear();
}

std::vector<Node*> Input::RaycastAllAt(Vector2 point) {
    std::vector<Node*> hits;
    // A touch walks what is on screen: the hidden screens' nodes are most of a scene.
    SceneLoader::ForEachActiveNode([&](Node& node) {
        const auto* graphic = node.GetComponent<Graphic>();
        if (graphic && graphic->raycastTarget && graphic->isActiveAndEnabled() &&
            WorldRectOf(node).Contains(point) && BlocksRaycasts(node))
            hits.push_back(&node);
    });
    // Visited in draw order, the last drawn on top; the screen's UI is drawn after the world.
    std::reverse(hits.begin(), hits.end());
    std::stable_partition(hits.begin(), hits.end(),
                          [](const Node* n) { return !InWorldSpace(*n); });
    return hits;
}

Node* Input::RaycastAt(Vector2 point) {
    std::vector<Node*> hits = RaycastAllAt(point);
    return hits.empty() ? nullptr : hits.front();
}

bool Input::Tap(std::string_view path) {
    Node* node = Resolve(path);
    return node && Tap(*node);
}

bool Input::Tap(Node& node) {
    Miss().clear();
    auto* selectable = node.GetComponent<Selectable>();
    if (!selectable)
        return Fail(node.name() + " has no button or toggle");
    Vector2 point;
    if (!Reach(node, point))
        return false;
    if (!selectable->isActiveAndEnabled() || !selectable->IsInteractable())
        return Fail(node.name() + " is not interactable");
    if (!dynamic_cast<Button*>(selectable) && !dynamic_cast<Toggle*>(selectable))
        return Fail(node.name() + " is not clickable");
    Deliver([target = Handle<Node>(&node), name = node.name()] {
        Node* node = StillThere(target, "tap on " + name);
        if (!node)
            return;
        // Pressed as a finger's release does: only while the widget still takes clicks.
        auto* selectable = node->GetComponent<Selectable>();
        if (auto* button = dynamic_cast<Button*>(selectable))
            button->Press();
        else if (auto* toggle = dynamic_cast<Toggle*>(selectable))
            toggle->Press();
    });
    return true;
}

bool Input::TapAt(Vector2 point) {
    Miss().clear();
    Node* hit = RaycastAt(point);
    if (!hit)
        return Fail("nothing catches a touch there");
    auto* selectable = InParents<Selectable>(hit);
    if (!selectable) {
        if (!InParents<PointerClickHandler>(hit))
            return Fail(hit->name() + " takes no taps");
        Deliver([target = Handle<Node>(hit), name = hit->name(), point] {
            if (Node* node = StillThere(target, "tap on " + name))
                if (auto* handler = InParents<PointerClickHandler>(node))
                    handler->OnPointerClick(point);
        });
        return true;
    }
    return Tap(selectable->node());
}

bool Input::DragAt(Vector2 from, Vector2 to) {
    Miss().clear();
    Node* hit = RaycastAt(from);
    if (!hit)
        return Fail("nothing catches a touch there");
    if (!InParents<DragHandler>(hit))
        return Fail(hit->name() + " takes no drag");
    Deliver([target = Handle<Node>(hit), name = hit->name(), from, to] {
        Node* node = StillThere(target, "drag on " + name);
        auto* handler = node ? InParents<DragHandler>(node) : nullptr;
        if (!handler)
            return;
        handler->OnBeginDrag(from);
        handler->OnDrag(to);
        handler->OnEndDrag(to);
    });
    return true;
}

bool Input::PointerDown(std::string_view path) {
    Miss().clear();
    Node* node = Resolve(path);
    Vector2 point;
    if (!node || !Reach(*node, point))
        return false;
    auto* handler = InParents<PointerHandler>(node);
    if (!handler)
        return Fail(node->name() + " has no pointer handler");
    Pressed() = Handle<Node>(
        dynamic_cast<Component*>(handler) ? &dynamic_cast<Component*>(handler)->node() : node);
    PressedAt() = point;
    handler->OnPointerDown(point);
    return true;
}

void Input::PointerUp() {
    Node* node = Pressed().Get();
    Pressed().Reset();
    if (!node)
        return;
    if (auto* handler = InParents<PointerHandler>(node))
        handler->OnPointerUp(PressedAt());
}

bool Input::Hold(std::string_view path, double seconds) {
    if (!PointerDown(path))
        return false;
    Engine::Instance().Advance(seconds);
    PointerUp();
    return true;
}

bool Input::Swipe(std::string_view path, Vector2 delta) {
    Miss().clear();
    Node* node = Resolve(path);
    Vector2 point;
    if (!node || !Reach(*node, point))
        return false;
    Node* hit = RaycastAt(point);
    if (!InParents<SwipeHandler>(hit))
        return Fail(node->name() + " takes no swipe");
    const Vector2 to{point.x + delta.x, point.y + delta.y};
    Deliver([target = Handle<Node>(hit), name = node->name(), point, to] {
        Node* node = StillThere(target, "swipe on " + name);
        if (auto* handler = node ? InParents<SwipeHandler>(node) : nullptr)
            handler->OnSwipe(point, to);
    });
    return true;
}

bool Input::TapCollider(Node& node) {
    Miss().clear();
    auto* collider = node.GetComponent<BoxCollider2D>();
    if (!collider || !collider->isActiveAndEnabled())
        return Fail(node.name() + " has no active collider");
    Camera* camera = Camera::main();
    if (!camera)
        return Fail("no main camera shows " + node.name());
    const Vector2 centre = collider->WorldBox().center();
    const Vector3 screen = camera->WorldToScreenPoint({centre.x, centre.y, 0});
    const Vector2 pixels{screen.x, screen.y};
    Pointer::Press(pixels);
    Pointer::Release();
    if (RaycastAt(Pointer::ScreenToWorld(pixels)))
        return Fail("a UI element over " + node.name() + " takes the touch");
    const Vector3 world = camera->ScreenToWorldPoint(pixels);
    if (Physics2D::OverlapPoint({world.x, world.y}) != collider)
        return Fail("another collider over " + node.name() + " takes the touch");
    return true;
}

}  // namespace tolvaro
