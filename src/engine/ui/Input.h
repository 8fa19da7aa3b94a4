#pragma once

#include <string_view>
#include <vector>

#include "engine/Node.h"
#include "engine/ui/Widgets.h"

namespace tolvaro {

// Receivers of pointer gestures other than clicks, found on the hit node or its parents.
class PointerHandler {
  public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(Vector2) {}
    virtual void OnPointerUp(Vector2) {}
};
// Receives a tap that no button or toggle on the hit node or its parents takes (a full-screen
// mask that decides for itself what a tap at a point means).
class PointerClickHandler {
  public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(Vector2 point) = 0;
};
// Receives a drag that starts on the hit node or one of its children.
class DragHandler {
  public:
    virtual ~DragHandler() = default;
    virtual void OnBeginDrag(Vector2) {}
    virtual void OnDrag(Vector2) {}
    virtual void OnEndDrag(Vector2) {}
};
class SwipeHandler {
  public:
    virtual ~SwipeHandler() = default;
    virtual void OnSwipe(Vector2 from, Vector2 to) = 0;
};

// Pointer input for tests and scripted play. A gesture aims at the centre of a node (named by
// its path in the loaded scenes, see SceneLoader::FindNode) and reaches it only the way a
// finger would: the node must be active, its widget interactable (canvas groups included), and
// the topmost ray-cast target under that point must be the node or one of its children, so an
// input blocker, a dim mask or a popup drawn over it takes the touch instead.
//
// Where the gesture lands is decided when it is made; what it sets off runs in the engine's
// input pass, where a finger's touch is handled: a tap, drag or swipe made while a frame runs
// (scripted play) reaches its receiver at the start of the next frame, one made between frames
// (a test's) at once, as nothing but posted tasks would run before that pass. A receiver gone
// by then takes nothing (a logged warning).
class Input {
  public:
    // Clicks the button or toggle at `path`; true when it received the click.
    static bool Tap(std::string_view path);
    static bool Tap(Node& node);
    // A tap at a world point: the widget under the topmost ray-cast target there receives it,
    // or else the click handler there.
    static bool TapAt(Vector2 point);
    // A finger on a world-space object: pressed and lifted (both seen in the next frame) at
    // the centre of its collider as the main camera shows it. True when the touch lands on that
    // collider with no UI element over it.
    static bool TapCollider(Node& node);
    // A drag from one world point to another, received by the drag handler under `from`.
    static bool DragAt(Vector2 from, Vector2 to);
    // Pointer down on the node at `path`, engine time running for `seconds`, pointer up.
    static bool Hold(std::string_view path, double seconds);
    static bool PointerDown(std::string_view path);
    static void PointerUp();
    // A swipe that starts at the node's centre and moves by `delta`.
    static bool Swipe(std::string_view path, Vector2 delta);

    // The topmost ray-cast target under a world point, in draw order (the screen's UI over
    // world-space canvases, and within each what is drawn later over what is drawn before);
    // null when none.
    static Node* RaycastAt(Vector2 point);
    // Every ray-cast target under a world point, topmost first.
    static std::vector<Node*> RaycastAllAt(Vector2 point);
    // Why the last gesture did not arrive (empty when it did).
    static const std::string& LastMiss();

    // True while a gesture waits for the next input pass: what it sets off has not run yet.
    static bool Pending();

    // Engine internals: the input pass delivers the gestures made during the last frame, in the
    // order they were made; Clear forgets them (engine reset).
    static void DeliverPending();
    static void Clear();
};

}  // namespace tolvaro
