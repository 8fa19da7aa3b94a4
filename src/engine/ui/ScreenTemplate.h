#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/Assets.h"
#include "engine/Node.h"
#include "engine/ui/Widgets.h"

namespace tolvaro {

// Builds node trees from templates. A template is a JSON object:
//   {"name": "NoticePopup", "active": true, "position": [x, y], "size": [w, h],
//    "scale": [sx, sy], "pivot": [px, py], "sortingLayer": "UI", "sortingOrder": 3,
//    "components": [{"type": "Image", "sprite": "bg"}, {"type": "Button"}],
//    "children": [ ...nodes of the same form... ]}
// Every node gets a RectTransform. Component types are found by name in a registry; engine
// widgets are registered from the start, game components register themselves before their
// templates are built. An unknown type is logged and left out.
class ScreenTemplate {
  public:
    using Factory = std::function<Component&(Node&)>;

    template <class T>
    static void Register(std::string typeName) {
        RegisterFactory(std::move(typeName),
                        [](Node& node) -> Component& { return node.AddComponent<T>(); });
    }
    static void RegisterFactory(std::string typeName, Factory factory);
    static bool IsRegistered(std::string_view typeName);

    // The new tree's root, under `parent` (a root of the scene being built when null).
    static Node& Instantiate(const Template& tmpl, Node* parent = nullptr);
    // A copy of one part of the template, the node at `path` (child names separated by "/",
    // as Node::Find takes them) with its subtree, built under `parent`: a list row kept inside
    // its screen's template. Null (logged) when the template has no such part.
    static Node* InstantiatePart(const Template& tmpl, std::string_view path, Node* parent);
};

// Looks up a screen's nodes by path, once, when the controller binds to its template. A
// missing node is logged with the template's name and the path, and leaves `ok()` false so the
// controller can give up instead of using a null.
class NodeBinder {
  public:
    NodeBinder(Node& root, std::string templateName)
        : _root(&root), _template(std::move(templateName)) {}

    Node* Find(std::string_view path);
    template <class T>
    T* Get(std::string_view path) {
        Node* node = Find(path);
        if (!node)
            return nullptr;
        T* component = node->GetComponent<T>();
        if (!component)
            Missing(path, "component");
        return component;
    }
    bool ok() const { return _ok; }

  private:
    void Missing(std::string_view path, std::string_view what);
    Node* _root;
    std::string _template;
    bool _ok = true;
};

}  // namespace tolvaro
