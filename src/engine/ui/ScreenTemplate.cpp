/*
 * Turns a parsed JSON template into a live node tree. Instantiate builds the whole tree, while
 * InstantiatePart first walks a slash-separated path to one nested spec; both create the top node
 * and pass it to Build, which sets the transform, adds components through the factories in
 * Registry and recurses into the children. A bad component entry is logged and skipped, so the
 * rest of the tree is still built. A component type has to be registered before a template naming
 * it is built.
 */
#include "engine/ui/ScreenTemplate.h"

#include <map>

#include "engine/Camera.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Physics2D.h"
#include "engine/Template.h"
#include "engine/ui/Animator.h"
#include "engine/ui/ScrollList.h"

namespace tolvaro {
namespace {

std::map<std::string, ScreenTemplate::Factory, std::less<>>& Registry() {
    // Filled with the built-in types on first use, so a factory registered later under one of
    // their names replaces the built-in.
    static std::map<std::string, ScreenTemplate::Factory, std::less<>> registry = [] {
        std::map<std::string, ScreenTemplate::Factory, std::less<>> r;
        auto add = [&r]<class T>(const char* name, T*) {
            r[name] = [](Node& node) -> Component& { return node.AddComponent<T>(); };
        };
        add("Text", static_cast<Text*>(nullptr));
        add("Image", static_cast<Image*>(nullptr));
        add("Shadow", static_cast<Shadow*>(nullptr));
        add("Outline", static_cast<Outline*>(nullptr));
        add("CanvasGroup", static_cast<CanvasGroup*>(nullptr));
        add("Button", static_cast<Button*>(nullptr));
        add("Toggle", static_cast<Toggle*>(nullptr));
        add("Slider", static_cast<Slider*>(nullptr));
        add("InputField", static_cast<InputField*>(nullptr));
        add("ScrollList", static_cast<ScrollList*>(nullptr));
        add("Animator", static_cast<Animator*>(nullptr));
        add("ParticleEffect", static_cast<ParticleEffect*>(nullptr));
        add("SkeletonAnimation", static_cast<SkeletonAnimation*>(nullptr));
        add("Camera", static_cast<Camera*>(nullptr));
        add("BoxCollider2D", static_cast<BoxCollider2D*>(nullptr));
        return r;
    }();
    return registry;
}

// Sets both numbers or neither: a missing key, a shorter array or an entry that does not convert
// leaves x and y as they were, which keeps the node's defaults. [10, 20, 5] sets 10 and 20 and
// ignores the 5.
void ReadVec(const json::object& o, std::string_view key, float& x, float& y) {
    const auto* v = o.if_contains(key);
    if (!v || !v->is_array() || v->get_array().size() < 2)
        return;
    auto a = json::AsDouble(v->get_array()[0]);
    auto b = json::AsDouble(v->get_array()[1]);
    if (a && b) {
        x = static_cast<float>(*a);
        y = static_cast<float>(*b);
    }
}

void Build(const json::object& spec, Node& node, const std::string& templateName) {
    auto& t = node.transform();
    ReadVec(spec, "position", t.position.x, t.position.y);
    ReadVec(spec, "size", t.size.x, t.size.y);
    {
        json::Reader r(spec, "ScreenTemplate");
        node.drawOrder().layer = r.String("sortingLayer", node.drawOrder().layer);
        node.drawOrder().order = r.Int32("sortingOrder", node.drawOrder().order);
    }
    ReadVec(spec, "scale", t.scale.x, t.scale.y);
    // Added to each node here, so templates need not list it; it has no built-in factory.
    auto& rect = node.AddComponent<RectTransform>();
    ReadVec(spec, "pivot", rect.pivot.x, rect.pivot.y);

    if (const auto* comps = spec.if_contains("components"); comps && comps->is_array()) {
        for (const auto& c : comps->get_array()) {
            if (!c.is_object())
                continue;
            const auto* type = c.get_object().if_contains("type");
            if (!type || !type->is_string()) {
                Log::Error("ScreenTemplate", templateName + ": a component without a type");
                continue;
            }
            auto& registry = Registry();
            auto it = registry.find(std::string_view(type->get_string()));
            if (it == registry.end()) {
                Log::Error("ScreenTemplate", templateName + ": unknown component type " +
                                                 std::string(type->get_string()));
                continue;
            }
            Component& added = it->second(node);
            // Runs before the next listed component is added and before the child nodes exist, so
            // ReadTemplate can count on neither. A type that is no TemplateComponent keeps its
            // defaults.
            if (auto* fields = dynamic_cast<TemplateComponent*>(&added))
                fields->ReadTemplate(c.get_object());
        }
    }
    if (const auto* children = spec.if_contains("children"); children && children->is_array()) {
        for (const auto& c : children->get_array()) {
            if (!c.is_object())
                continue;
            json::Reader r(c, "ScreenTemplate");
            Node& child = Node::Create(r.String("name", "Node"), &node);
            Build(c.get_object(), child, templateName);
        }
    }
    // Deactivated last, so that the subtree is built as it would be loaded.
    if (const auto* active = spec.if_contains("active"); active && active->is_bool())
        node.SetActive(active->get_bool());
}

}  // namespace

void ScreenTemplate::RegisterFactory(std::string typeName, Factory factory) {
    Registry()[std::move(typeName)] = std::move(factory);
}

bool ScreenTemplate::IsRegistered(std::string_view typeName) {
    return Registry().contains(typeName);
}

Node& ScreenTemplate::Instantiate(const Template& tmpl, Node* parent) {
    const json::object& spec = tmpl.root.as_object();
    json::Reader r(spec, "ScreenTemplate");
    // The root's own name field wins; the template's name stands in when there is none.
    Node& root = Node::Create(r.String("name", tmpl.name), parent);
    Build(spec, root, tmpl.name);
    return root;
}

Node* ScreenTemplate::InstantiatePart(const Template& tmpl, std::string_view path, Node* parent) {
    const json::object* spec = tmpl.root.is_object() ? &tmpl.root.get_object() : nullptr;
    std::string_view rest = path;
    while (spec && !rest.empty()) {
        // "Panel/Title" gives the step Panel and leaves Title; the next pass finds no slash, takes
        // Title and ends the walk.
        const size_t slash = rest.find('/');
        const std::string_view step = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        const json::object* next = nullptr;
        if (const auto* children = spec->if_contains("children"); children && children->is_array())
            for (const auto& c : children->get_array()) {
                const auto* name = c.is_object() ? c.get_object().if_contains("name") : nullptr;
                // The first child with the name wins, with no return to a later namesake if the
                // rest of the path fails. An unnamed child never matches, though Build names it
                // Node.
                if (name && name->is_string() && name->get_string() == step) {
                    next = &c.get_object();
                    break;
                }
            }
        spec = next;
    }
    // An empty path ends on the root and is refused like an unknown one. A root that is no object
    // leaves spec null, so get_object is not reached for it.
    if (!spec || spec == &tmpl.root.get_object()) {
        Log::Error("ScreenTemplate", "template " + tmpl.name + " has no part " + std::string(path));
        return nullptr;
    }
    json::Reader r(*spec, "ScreenTemplate");
    Node& root = Node::Create(r.String("name", "Node"), parent);
    Build(*spec, root, tmpl.name);
    return &root;
}

Node* NodeBinder::Find(std::string_view path) {
    Node* node = _root->Find(path);
    if (!node)
        Missing(path, "node");
    return node;
}

void NodeBinder::Missing(std::string_view path, std::string_view what) {
    // A later successful Find does not set this back, so one check after a run of lookups covers
    // them all.
    _ok = false;
    Log::Error("ScreenTemplate", "template " + _template + " has no " + std::string(what) + " at " +
                                     std::string(path));
}

}  // namespace tolvaro
