#pragma once

#include <cstdint>

#include "engine/Object.h"
#include "engine/Routine.h"

namespace tolvaro {

class Node;
struct Transform;

// Behaviour attached to a node (Node::AddComponent). The engine calls the hooks on the main
// thread:
// - Awake once, when the node is first active in the hierarchy (at once in AddComponent when
//   it already is);
// - OnEnable / OnDisable whenever the component becomes, or stops being, enabled on a node
//   active in the hierarchy;
// - Start once, before the first Update;
// - Update every frame while active and enabled, before the engine's update hooks;
// - FixedUpdate on every fixed step while active and enabled, once started, before the
//   engine's fixed-step hooks;
// - OnDestroy when the component or its node is destroyed, if Awake ran;
// - OnApplicationQuit once, at the end of the frame in which the engine was asked to quit,
//   while active in the hierarchy (enabled or not).
// Routines started on a component stop when it is destroyed or its node stops being active
// in the hierarchy (disabling the component alone leaves them running).
class Component : public Object, public RoutineOwner {
  public:
    ~Component() override;

    Node& node() const { return *_node; }
    Transform& transform() const;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    // Destroy() was called on it or its node; it goes at the end of the frame.
    bool IsDestroying() const { return _destroying; }

    template <class T>
    T* GetComponent() const;

  protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}

  private:
    friend class Node;
    friend class Nodes;
    friend struct NodeState;

    Node* _node = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _live = false;  // OnEnable has run without a matching OnDisable
    bool _destroying = false;
    bool _updates = true;  // has Update work (ComponentPasses)
    // Where the component stands in the engine's lists (-1: not in it): every component, the
    // update pass (until started, then only with Update work), the fixed-step pass.
    int32_t _allSlot = -1;
    int32_t _updateSlot = -1;
    int32_t _fixedSlot = -1;
};

}  // namespace tolvaro
