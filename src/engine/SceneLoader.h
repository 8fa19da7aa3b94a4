#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/ScopedConnection.h"

namespace tolvaro {

enum class LoadSceneMode { Single, Additive };

// A scene load or unload under way. Loads report progress from 0 to 0.9 while loading; with
// activation held back they stay at 0.9 until allowSceneActivation is set, then activate,
// read 1 and are done.
class AsyncOperation {
  public:
    float progress() const { return _progress; }
    bool isDone() const { return _done; }
    bool allowSceneActivation = true;
    // Called once, when the operation is done.
    std::function<void(AsyncOperation&)> completed;

  private:
    friend class SceneLoader;
    enum class Kind { Load, Unload };
    Kind _kind = Kind::Load;
    std::string _scene;
    LoadSceneMode _mode = LoadSceneMode::Single;
    int _framesNeeded = 0;
    int _frames = 0;
    float _progress = 0;
    bool _done = false;
};

// Named scenes registered in code. Loads and unloads are carried out one after another at the
// start of later frames (before component updates), never inside the call, so that a scene may
// ask to replace itself. Nodes marked with DontDestroyOnLoad live in a scene of their own and
// survive every load. Main thread only.
class SceneLoader {
  public:
    // Creates the scene's root nodes (Node::Create with no parent lands in the scene).
    using BuildFn = std::function<void(Scene&)>;
    using LoadedFn = std::function<void(Scene&, LoadSceneMode)>;
    using UnloadedFn = std::function<void(const std::string& sceneName)>;

    static constexpr const char* kPersistentSceneName = "DontDestroyOnLoad";

    // `loadFrames`: frames a background load takes before it reaches 0.9.
    static void Register(std::string name, BuildFn build, int loadFrames = 3);
    static bool IsRegistered(std::string_view name);

    // Loads at the start of the next frame. Single unloads every other scene first.
    static std::shared_ptr<AsyncOperation> LoadScene(std::string_view name,
                                                     LoadSceneMode mode = LoadSceneMode::Single);
    // Loads over the registered number of frames; null (logged) for an unknown scene.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(
        std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // Unloads the first loaded scene of that name; null (logged) when none is loaded.
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);

    static Scene* GetSceneByName(std::string_view name);
    static Scene* GetActiveScene();
    static void SetActiveScene(Scene& scene);
    // Loaded scenes, the persistent one not counted.
    static int sceneCount();
    static Scene* GetSceneAt(int index);

    // The notification lasts as long as the returned connection.
    [[nodiscard]] static ScopedConnection AddSceneLoaded(LoadedFn listener);
    [[nodiscard]] static ScopedConnection AddSceneUnloaded(UnloadedFn listener);

    // Moves the node's root into the persistent scene.
    static void DontDestroyOnLoad(Node& node);
    static bool IsPersistent(const Node& node);
    static Scene& PersistentScene();

    // A node by path in any loaded scene, the persistent one included.
    static Node* FindNode(std::string_view path);
    // Visits every node of every loaded scene, depth first; stops when `visit` returns true.
    static void ForEachNode(const std::function<bool(Node&)>& visit);
    // The same walk over the nodes active in the hierarchy only: an inactive node's subtree is
    // passed over, not walked.
    static void ForEachActiveNode(const std::function<void(Node&)>& visit);

    // The first component of type T in the loaded scenes, not being destroyed.
    template <class T>
    static T* FindComponent(bool includeInactive = false) {
        T* found = nullptr;
        ForEachNode([&](Node& node) {
            if (!includeInactive && !node.activeInHierarchy())
                return false;
            found = node.GetComponent<T>();
            return found != nullptr;
        });
        return found;
    }

    // Engine internals: carry on loads and unloads (start of frame); drop every scene, node,
    // registration and listener without running hooks (engine reset); where a new root goes.
    static void Tick();
    static void Clear();
    static Scene& SceneForNewRoot();

  private:
    static void Activate(AsyncOperation& op);
    static void Unload(AsyncOperation& op);
};

}  // namespace tolvaro
