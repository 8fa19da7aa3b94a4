#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tolvaro {

class Node;

// A loaded scene: a name and the root nodes it owns. Scenes are made and freed by
// SceneLoader; a Scene* stays valid until that scene is unloaded.
class Scene {
  public:
    ~Scene();

    const std::string& name() const { return _name; }
    bool isLoaded() const { return _loaded; }

    size_t rootCount() const { return _roots.size(); }
    Node* GetRoot(size_t index) const;
    std::vector<Node*> GetRootNodes() const;
    // A node by path whose first step names a root ("UIRoot/Popups/Notice").
    Node* Find(std::string_view path) const;

  private:
    friend class Node;
    friend class SceneLoader;
    explicit Scene(std::string name) : _name(std::move(name)) {}

    std::string _name;
    bool _loaded = false;
    std::vector<std::unique_ptr<Node>> _roots;
};

}  // namespace tolvaro
