#pragma once

#include "engine/Node.h"

namespace tolvaro {

// Engine internals behind the node tree: per-frame updates and deferred destruction. Only the
// engine (and its tests) drives them; game code needs Node.h alone.
class Nodes {
  public:
    // Start and Update of every active and enabled component (the update phase).
    static void UpdateAll();
    // FixedUpdate of every started, active and enabled component (one fixed step).
    static void FixedUpdateAll();
    // OnApplicationQuit of every awoken component active in the hierarchy (the engine quits).
    static void QuitAll();
    // Destroys what Destroy marked during the frame (end of frame).
    static void DestroyPending();
    // Tears a subtree down at once, with OnDisable and OnDestroy (scene unloads).
    static void DestroyNow(Node& node);
    // Forgets pending work and registered components (engine reset).
    static void Clear();
    // A component is being freed: it leaves every list it is in.
    static void Forget(Component& component);

    // A node's activeInHierarchy flipped: record it down the subtree first, so that every
    // hook below sees the final state, then run Awake/OnEnable or OnDisable below it.
    static void Propagate(Node& node, bool nowActive);
    static void SetActiveInHierarchy(Node& node, bool active);
    static void Enable(Component& component);
    static void Disable(Component& component);
    static void MarkDestroying(Node& node);
    static void RunTeardownHooks(Node& node);
};

}  // namespace tolvaro
