#include "engine/Node.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneLoader.h"

namespace tolvaro {
namespace {

struct NodeState {
    // Every component, in the order added: the update order.
    std::vector<Handle<Component>> components;
    std::vector<Handle<Node>> pendingNodes;
    std::vector<Handle<Component>> pendingComponents;
};

NodeState& State() {
    static NodeState state;
    return state;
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

void Node::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c._node = this;
    c._destroying = _destroying;
    _components.push_back(std::move(component));
    State().components.emplace_back(&c);
    if (activeInHierarchy())
        Nodes::Enable(c);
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

// The per-frame passes walk the list in place, by index: components added during a pass go to
// its end and wait for the next frame; a component destroyed during a pass reads null through
// its handle; the list only shrinks at the start of an update phase (or on an engine reset,
// which the bound re-check covers).
void Nodes::UpdateAll() {
    auto& all = State().components;
    std::erase_if(all, [](const Handle<Component>& h) { return !h; });
    const size_t count = all.size();
    for (size_t i = 0; i < count && i < all.size(); ++i) {
        Component* c = all[i].Get();
        if (c == nullptr || c->_destroying || !c->_live)
            continue;
        if (!c->_started) {
            c->_started = true;
            c->Start();
            if (i >= all.size() || !all[i] || c->_destroying || !c->_live)
                continue;
        }
        c->Update();
    }
}

void Nodes::FixedUpdateAll() {
    // Components not started yet (added since the update phase) wait for their Start.
    auto& all = State().components;
    const size_t count = all.size();
    for (size_t i = 0; i < count && i < all.size(); ++i) {
        Component* c = all[i].Get();
        if (c != nullptr && !c->_destroying && c->_live && c->_started)
            c->FixedUpdate();
    }
}

void Nodes::QuitAll() {
    auto all = State().components;
    for (auto& h : all) {
        Component* c = h.Get();
        if (c != nullptr && !c->_destroying && c->_awoken && c->_node->activeInHierarchy())
            c->OnApplicationQuit();
    }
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
    state.components.clear();
    state.pendingNodes.clear();
    state.pendingComponents.clear();
}

}  // namespace tolvaro
