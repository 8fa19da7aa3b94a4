#include "engine/Node.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Nodes.h"
#include "engine/Scene.h"
#include "engine/SceneLoader.h"

namespace tolvaro {

// Components in the order they joined, walked in place by index during a pass: one that leaves
// is nulled where it stands, and the gaps close only between passes, so that indexes hold
// while a pass runs. Each member records its index through `slot`.
class PassList {
  public:
    explicit PassList(int32_t Component::*slot) : _slot(slot) {}

    void Add(Component& c) {
        c.*_slot = static_cast<int32_t>(_items.size());
        _items.push_back(&c);
    }
    void Remove(Component& c) {
        const int32_t at = c.*_slot;
        if (at >= 0 && static_cast<size_t>(at) < _items.size() && _items[at] == &c) {
            _items[at] = nullptr;
            ++_holes;
        }
        c.*_slot = -1;
    }
    // Closes the gaps; only between passes.
    void Compact() {
        if (_holes == 0)
            return;
        CloseGaps();
    }
    // The same once at least half of it is gaps: for a list no pass walks, so that each
    // closing pays for many removals.
    void CompactWhenSparse() {
        if (_holes * 2 > _items.size())
            CloseGaps();
    }
    void Clear() {
        for (Component* c : _items)
            if (c != nullptr)
                c->*_slot = -1;
        _items.clear();
        _holes = 0;
    }
    size_t size() const { return _items.size(); }
    Component* operator[](size_t i) const { return _items[i]; }

  private:
    void CloseGaps() {
        size_t kept = 0;
        for (Component* c : _items) {
            if (c == nullptr)
                continue;
            c->*_slot = static_cast<int32_t>(kept);
            _items[kept++] = c;
        }
        _items.resize(kept);
        _holes = 0;
    }

    int32_t Component::*_slot;
    std::vector<Component*> _items;
    size_t _holes = 0;
};

struct NodeState {
    // Every component, in the order added (for the quit hooks).
    PassList all{&Component::_allSlot};
    // In the order added: components with Update work, and the others until they have started
    // (Start, and the start a FixedUpdate waits for, run in the update pass).
    PassList updates{&Component::_updateSlot};
    // In the order added: components with FixedUpdate work.
    PassList fixedUpdates{&Component::_fixedSlot};
    // Passes running now: lists close their gaps only when none is (a frame may be stepped
    // from inside a hook).
    int passDepth = 0;
    std::vector<Handle<Node>> pendingNodes;
    std::vector<Handle<Component>> pendingComponents;
};

namespace {

NodeState& State() {
    // Never destroyed: components freed during static destruction still leave their lists.
    static NodeState* state = new NodeState;
    return *state;
}

}  // namespace

Node& Node::Create(std::string name, Node* parent) {
    auto created = std::unique_ptr<Node>(new Node(std::move(name)));
    Node& node = *created;
    if (parent != nullptr) {
        node._parent = parent;
        node._activeInHierarchy = parent->_activeInHierarchy;
        parent->_children.push_back(std::move(created));
    } else {
        Scene& scene = SceneLoader::SceneForNewRoot();
        node._scene = &scene;
        scene._roots.push_back(std::move(created));
    }
    return node;
}

Node::~Node() {
    // Children first, then components; no hooks run here (Nodes::DestroyNow runs them).
    _children.clear();
    _components.clear();
}

void Node::Destroy(Node& node) {
    if (node._destroying)
        return;
    Nodes::MarkDestroying(node);
    State().pendingNodes.emplace_back(&node);
}

void Node::Destroy(Component& component) {
    if (component._destroying)
        return;
    component._destroying = true;
    State().pendingComponents.emplace_back(&component);
}

void Node::SetActive(bool active) {
    if (_activeSelf == active)
        return;
    bool parentActive = _parent == nullptr || _parent->_activeInHierarchy;
    _activeSelf = active;
    if (parentActive)
        Nodes::Propagate(*this, active);
}

Node& Node::root() {
    Node* n = this;
    while (n->_parent != nullptr)
        n = n->_parent;
    return *n;
}

Scene* Node::scene() const {
    const Node* n = this;
    while (n->_parent != nullptr)
        n = n->_parent;
    return n->_scene;
}

Node* Node::GetChild(size_t index) const {
    return index < _children.size() ? _children[index].get() : nullptr;
}

std::vector<std::unique_ptr<Node>>& Node::Siblings() {
    return _parent != nullptr ? _parent->_children : _scene->_roots;
}

size_t Node::SiblingCount() const {
    return const_cast<Node*>(this)->Siblings().size();
}

int Node::GetSiblingIndex() const {
    auto& siblings = const_cast<Node*>(this)->Siblings();
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this)
            return static_cast<int>(i);
    }
    return -1;
}

void Node::SetSiblingIndex(int index) {
    auto& siblings = Siblings();
    int current = GetSiblingIndex();
    int last = static_cast<int>(siblings.size()) - 1;
    int target = std::clamp(index, 0, last);
    if (current < 0 || current == target)
        return;
    auto self = std::move(siblings[current]);
    siblings.erase(siblings.begin() + current);
    siblings.insert(siblings.begin() + target, std::move(self));
}

std::unique_ptr<Node> Node::Detach() {
    auto& siblings = Siblings();
    int index = GetSiblingIndex();
    auto self = std::move(siblings[index]);
    siblings.erase(siblings.begin() + index);
    return self;
}

bool Node::SetParent(Node* parent) {
    if (parent == _parent && (parent != nullptr || _scene != nullptr))
        return true;
    for (Node* n = parent; n != nullptr; n = n->_parent) {
        if (n == this) {
            Log::Error("Node", "SetParent(): " + _name + " cannot move under itself");
            return false;
        }
    }
    bool wasActive = _activeInHierarchy;
    Scene* ownScene = scene();
    auto self = Detach();
    if (parent != nullptr) {
        _parent = parent;
        _scene = nullptr;
        parent->_children.push_back(std::move(self));
    } else {
        _parent = nullptr;
        _scene = ownScene;
        ownScene->_roots.push_back(std::move(self));
    }
    bool nowActive = _activeSelf && (_parent == nullptr || _parent->_activeInHierarchy);
    if (wasActive != nowActive)
        Nodes::Propagate(*this, nowActive);
    return true;
}

Node* Node::Find(std::string_view path) const {
    if (path.empty())
        return nullptr;
    const Node* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view step = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Node* next = nullptr;
        for (const auto& child : current->_children) {
            if (child->_name == step) {
                next = child.get();
                break;
            }
        }
        if (next == nullptr)
            return nullptr;
        current = next;
    }
    return const_cast<Node*>(current);
}

void Node::Attach(std::unique_ptr<Component> component, ComponentPasses passes) {
    Component& c = *component;
    c._node = this;
    c._destroying = _destroying;
    c._updates = passes.update;
    _components.push_back(std::move(component));
    auto& state = State();
    state.all.Add(c);
    if (passes.update || passes.start || passes.fixedUpdate)
        state.updates.Add(c);
    if (passes.fixedUpdate)
        state.fixedUpdates.Add(c);
    if (activeInHierarchy())
        Nodes::Enable(c);
}

Component::~Component() {
    Nodes::Forget(*this);
}

Transform& Component::transform() const {
    return _node->transform();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled)
        return;
    _enabled = enabled;
    if (!_node->activeInHierarchy())
        return;
    if (enabled)
        Nodes::Enable(*this);
    else
        Nodes::Disable(*this);
}

bool Component::isActiveAndEnabled() const {
    return _enabled && _node->activeInHierarchy();
}

void Nodes::Enable(Component& c) {
    if (!c._awoken) {
        c._awoken = true;
        c.Awake();
    }
    if (c._enabled && !c._live && !c._destroying && c.node().activeInHierarchy()) {
        c._live = true;
        c.OnEnable();
    }
}

void Nodes::Disable(Component& c) {
    if (c._live) {
        c._live = false;
        c.OnDisable();
    }
}

void Nodes::MarkDestroying(Node& node) {
    node._destroying = true;
    for (auto& c : node._components)
        c->_destroying = true;
    for (auto& child : node._children)
        MarkDestroying(*child);
}

// OnDisable then OnDestroy for the subtree, parents before children; hooks may destroy or
// create other nodes, so the lists are walked through handles.
void Nodes::RunTeardownHooks(Node& node) {
    std::vector<Handle<Component>> components;
    for (auto& c : node._components)
        components.emplace_back(c.get());
    for (auto& h : components) {
        if (Component* c = h.Get()) {
            Disable(*c);
            c->StopAllRoutines();
            if (c->_awoken)
                c->OnDestroy();
        }
    }
    std::vector<Handle<Node>> children;
    for (auto& child : node._children)
        children.emplace_back(child.get());
    for (auto& h : children) {
        if (Node* child = h.Get())
            RunTeardownHooks(*child);
    }
}

void Nodes::SetActiveInHierarchy(Node& node, bool active) {
    node._activeInHierarchy = active;
    for (auto& child : node._children)
        if (child->_activeSelf)
            SetActiveInHierarchy(*child, active);
}

void Nodes::Propagate(Node& node, bool nowActive) {
    if (node._activeInHierarchy != nowActive)
        SetActiveInHierarchy(node, nowActive);
    std::vector<Handle<Component>> components;
    for (auto& c : node._components)
        components.emplace_back(c.get());
    for (auto& h : components) {
        if (Component* c = h.Get(); c && c->_node == &node) {
            if (nowActive) {
                Enable(*c);
            } else {
                Disable(*c);
                // A node that goes inactive takes its components' routines with it, even
                // those of a disabled component; reactivating does not bring them back.
                c->StopAllRoutines();
            }
        }
    }
    std::vector<Handle<Node>> children;
    for (auto& child : node._children)
        children.emplace_back(child.get());
    for (auto& h : children) {
        // Children inactive by themselves stay inactive whatever the parent does.
        if (Node* child = h.Get(); child && child->_activeSelf)
            Propagate(*child, nowActive);
    }
}

// The per-frame passes walk their lists in place, by index: components added during a pass go
// to the end and wait for the next frame; a component freed during a pass has left its list (a
// null entry). Lists close their gaps at the start of a pass, when no other pass runs.
namespace {

struct PassScope {
    explicit PassScope(NodeState& state) : state(state) { ++state.passDepth; }
    ~PassScope() { --state.passDepth; }
    NodeState& state;
};

}  // namespace

void Nodes::UpdateAll() {
    auto& state = State();
    auto& list = state.updates;
    if (state.passDepth == 0) {
        list.Compact();
        state.all.CompactWhenSparse();
    }
    PassScope scope(state);
    const size_t count = list.size();
    for (size_t i = 0; i < count && i < list.size(); ++i) {
        Component* c = list[i];
        if (c == nullptr || c->_destroying || !c->_live)
            continue;
        if (!c->_started) {
            c->_started = true;
            if (!c->_updates)
                list.Remove(*c);  // nothing more to do for it each frame
            Handle<Component> alive(c);
            c->Start();
            if (!alive || c->_destroying || !c->_live)
                continue;
        }
        if (c->_updates)
            c->Update();
    }
}

void Nodes::FixedUpdateAll() {
    // Components not started yet (added since the update phase) wait for their Start.
    auto& state = State();
    auto& list = state.fixedUpdates;
    if (state.passDepth == 0)
        list.Compact();
    PassScope scope(state);
    const size_t count = list.size();
    for (size_t i = 0; i < count && i < list.size(); ++i) {
        Component* c = list[i];
        if (c != nullptr && !c->_destroying && c->_live && c->_started)
            c->FixedUpdate();
    }
}

void Nodes::QuitAll() {
    auto& list = State().all;
    std::vector<Handle<Component>> all;
    all.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i)
        if (Component* c = list[i])
            all.emplace_back(c);
    for (auto& h : all) {
        Component* c = h.Get();
        if (c != nullptr && !c->_destroying && c->_awoken && c->_node->activeInHierarchy())
            c->OnApplicationQuit();
    }
}

void Nodes::Forget(Component& c) {
    auto& state = State();
    state.all.Remove(c);
    state.updates.Remove(c);
    state.fixedUpdates.Remove(c);
}

void Nodes::DestroyNow(Node& node) {
    Handle<Node> handle(&node);
    MarkDestroying(node);
    RunTeardownHooks(node);
    if (Node* n = handle.Get())
        n->Detach();  // the detached unique_ptr frees the subtree here
}

void Nodes::DestroyPending() {
    auto& state = State();
    // Hooks may destroy more; keep going until nothing is left.
    while (!state.pendingNodes.empty() || !state.pendingComponents.empty()) {
        auto components = std::move(state.pendingComponents);
        state.pendingComponents.clear();
        for (auto& h : components) {
            Component* c = h.Get();
            if (c == nullptr)
                continue;
            Disable(*c);
            c->StopAllRoutines();
            if (c->_awoken)
                c->OnDestroy();
            if ((c = h.Get()) != nullptr) {
                auto& list = c->_node->_components;
                std::erase_if(list,
                              [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
            }
        }
        auto nodes = std::move(state.pendingNodes);
        state.pendingNodes.clear();
        for (auto& h : nodes) {
            if (Node* n = h.Get())
                DestroyNow(*n);
        }
    }
}

void Nodes::Clear() {
    auto& state = State();
    state.all.Clear();
    state.updates.Clear();
    state.fixedUpdates.Clear();
    state.pendingNodes.clear();
    state.pendingComponents.clear();
}

}  // namespace tolvaro
