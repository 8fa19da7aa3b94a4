#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/ComponentPasses.h"
#include "engine/Object.h"

namespace tolvaro {

class Scene;

struct Vector2 {
    float x = 0;
    float y = 0;
    bool operator==(const Vector2&) const = default;
};

struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;
    bool operator==(const Vector3&) const = default;
};

// A node's placement relative to its parent.
struct Transform {
    Vector3 position;
    Vector3 scale{1, 1, 1};
    Vector3 rotation;  // Euler angles in degrees
    Vector2 size;      // the rectangle of a UI node
};

// Where a node is drawn among others: its sorting layer and its order in that layer (higher
// draws later). Renderers read it; the headless engine keeps it as the node's data.
struct DrawOrder {
    std::string layer = "Default";
    int order = 0;
    bool operator==(const DrawOrder&) const = default;
};

// A named node of the scene tree. Nodes are created with Create, owned by their parent (or,
// for a root, by its scene) and freed by Destroy at the end of the frame; keep a Handle to a
// node that may go away before you do. Main thread only.
class Node final : public Object {
  public:
    // A new active node under `parent`, or a root of the scene being built (else the active
    // scene) when `parent` is null.
    static Node& Create(std::string name, Node* parent = nullptr);

    // Marks the node (with its children and components) for destruction at the end of the
    // frame; OnDisable and OnDestroy run then. Repeated calls do nothing more.
    static void Destroy(Node& node);
    static void Destroy(Component& component);

    ~Node() override;

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    bool activeSelf() const { return _activeSelf; }
    // Whether this node and every parent above it are active. Kept on the node and updated
    // when a node's activeSelf or parent changes, so asking costs nothing.
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);
    bool IsDestroying() const { return _destroying; }

    Transform& transform() { return _transform; }
    const Transform& transform() const { return _transform; }
    DrawOrder& drawOrder() { return _drawOrder; }
    const DrawOrder& drawOrder() const { return _drawOrder; }

    Node* parent() const { return _parent; }
    Node& root();
    Scene* scene() const;

    size_t childCount() const { return _children.size(); }
    Node* GetChild(size_t index) const;
    // Moves the node under `parent` as its last child (a root of the node's scene when null),
    // keeping its local transform. A move under itself or a descendant is refused (logged).
    bool SetParent(Node* parent);
    int GetSiblingIndex() const;
    // Clamped to the sibling range.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(static_cast<int>(SiblingCount()) - 1); }

    // The descendant at a path of child names separated by "/" ("Panel/Buttons/Ok"), active
    // or not; the first child of each name is taken. Null when a step is missing.
    Node* Find(std::string_view path) const;

    template <class T, class... Args>
    requires std::derived_from<T, Component> T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        Attach(std::move(component), PassesOf<T>());
        return added;
    }

    // The first component of type T (or derived from it) not being destroyed.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components) {
            if (c->_destroying)
                continue;
            if (auto* typed = dynamic_cast<T*>(c.get()))
                return typed;
        }
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : _components) {
            if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->_destroying)
                found.push_back(typed);
        }
        return found;
    }

    // Depth first, this node included; inactive nodes only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy())
            return nullptr;
        if (T* own = GetComponent<T>())
            return own;
        for (const auto& child : _children) {
            if (T* found = child->GetComponentInChildren<T>(includeInactive))
                return found;
        }
        return nullptr;
    }

    size_t componentCount() const { return _components.size(); }

  private:
    friend class Nodes;
    friend class Scene;
    friend class SceneLoader;

    explicit Node(std::string name) : _name(std::move(name)) {}
    void Attach(std::unique_ptr<Component> component, ComponentPasses passes);
    size_t SiblingCount() const;
    std::vector<std::unique_ptr<Node>>& Siblings();
    std::unique_ptr<Node> Detach();

    std::string _name;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroying = false;
    Transform _transform;
    DrawOrder _drawOrder;
    Node* _parent = nullptr;
    Scene* _scene = nullptr;  // set on roots
    std::vector<std::unique_ptr<Node>> _children;
    std::vector<std::unique_ptr<Component>> _components;
};

template <class T>
T* Component::GetComponent() const {
    return _node->GetComponent<T>();
}

}  // namespace tolvaro
