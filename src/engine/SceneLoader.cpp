/*
 * Loads and unloads scenes by name and implements the lookups of Scene. One static SceneState
 * holds the build functions, the loaded scenes, the queued operations and the listeners. Load and
 * unload requests only join the queue; Tick works on its front, and Activate or Unload then does
 * the work and notifies. While a build function runs, `building` directs new root nodes to its
 * scene. The persistent scene is kept apart from the loaded ones, so a single load leaves it in
 * place.
 */
#include "engine/SceneLoader.h"

#include <algorithm>
#include <deque>
#include <map>

#include "engine/Log.h"
#include "engine/Nodes.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "SceneLoader";
constexpr const char* kUntitled = "Untitled";

struct Registration {
    SceneLoader::BuildFn build;
    int loadFrames = 3;
};

struct SceneState {
    // The transparent comparison allows lookups by string_view without building a string.
    std::map<std::string, Registration, std::less<>> registry;
    std::vector<std::unique_ptr<Scene>> scenes;  // loaded, in load order
    std::unique_ptr<Scene> persistent;
    // Null or one of `scenes`, never the persistent scene.
    Scene* active = nullptr;
    Scene* building = nullptr;
    std::deque<std::shared_ptr<AsyncOperation>> operations;
    std::vector<std::pair<uint64_t, SceneLoader::LoadedFn>> loaded;
    std::vector<std::pair<uint64_t, SceneLoader::UnloadedFn>> unloaded;
    uint64_t nextListener = 1;
};

SceneState& State() {
    static SceneState state;
    return state;
}

// Parents come before their children. A visitor returns true to stop; the flag is shared by the
// whole walk, so the remaining siblings, roots and scenes are passed over too.
void Visit(Node& node, const std::function<bool(Node&)>& visit, bool& stop) {
    if (stop)
        return;
    if (visit(node)) {
        stop = true;
        return;
    }
    for (size_t i = 0; i < node.childCount() && !stop; ++i)
        Visit(*node.GetChild(i), visit, stop);
}

// An inactive node ends the walk for its whole subtree. The test comes just before each visit, so
// a node that an earlier visitor deactivated is left out.
void VisitActive(Node& node, const std::function<void(Node&)>& visit) {
    if (!node.activeInHierarchy())
        return;
    visit(node);
    for (size_t i = 0; i < node.childCount(); ++i)
        VisitActive(*node.GetChild(i), visit);
}

// The persistent scene comes last. A scene still being built is included, since Activate lists it
// before running its build function.
std::vector<Scene*> LoadedScenes() {
    auto& state = State();
    std::vector<Scene*> scenes;
    for (const auto& s : state.scenes)
        scenes.push_back(s.get());
    if (state.persistent)
        scenes.push_back(state.persistent.get());
    return scenes;
}

// Destroys a scene's roots with their hooks, then the scene itself.
void DestroyScene(Scene* scene) {
    auto& state = State();
    // GetRootNodes returns a separate list, so a hook that adds a root does not disturb this loop.
    for (Node* root : scene->GetRootNodes())
        Nodes::DestroyNow(*root);
    // Copied because the listeners receive the name after the scene has been freed.
    std::string name = scene->name();
    auto it = std::find_if(state.scenes.begin(), state.scenes.end(),
                           [scene](const auto& s) { return s.get() == scene; });
    if (it == state.scenes.end())
        return;
    std::unique_ptr<Scene> gone = std::move(*it);
    state.scenes.erase(it);
    // The active scene falls back to the oldest one still loaded. This happens before the scene is
    // freed, so listeners do not find a dangling active scene.
    if (state.active == scene)
        state.active = state.scenes.empty() ? nullptr : state.scenes.front().get();
    gone.reset();
    // Walking a copy lets listeners connect or disconnect meanwhile; one disconnected during this
    // pass is still called.
    auto listeners = state.unloaded;
    for (auto& [id, fn] : listeners)
        fn(name);
}

}  // namespace

Scene::~Scene() {
    _roots.clear();
}

Node* Scene::GetRoot(size_t index) const {
    return index < _roots.size() ? _roots[index].get() : nullptr;
}

std::vector<Node*> Scene::GetRootNodes() const {
    std::vector<Node*> roots;
    for (const auto& r : _roots)
        roots.push_back(r.get());
    return roots;
}

Node* Scene::Find(std::string_view path) const {
    // "UIRoot/Popups/Notice" splits into "UIRoot" and "Popups/Notice". Without a slash the whole
    // path is the root's name.
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (const auto& r : _roots) {
        if (r->name() != first)
            continue;
        if (slash == std::string_view::npos)
            return r.get();
        // Roots may share a name, so a failed search under one goes on with the next.
        if (Node* found = r->Find(path.substr(slash + 1)))
            return found;
    }
    return nullptr;
}

// Registering a name again replaces its entry. A negative frame count becomes 0, which makes the
// load ready on its first turn in Tick.
void SceneLoader::Register(std::string name, BuildFn build, int loadFrames) {
    State().registry.insert_or_assign(std::move(name),
                                      Registration{std::move(build), std::max(0, loadFrames)});
}

bool SceneLoader::IsRegistered(std::string_view name) {
    return State().registry.find(name) != State().registry.end();
}

// The scene is not built inside this call: the operation still waits its turn in the queue, but
// then needs no loading frames.
std::shared_ptr<AsyncOperation> SceneLoader::LoadScene(std::string_view name, LoadSceneMode mode) {
    auto op = LoadSceneAsync(name, mode);
    if (op)
        op->_framesNeeded = 0;
    return op;
}

// The frame count is fixed here, while the build function is looked up when the scene activates.
// Registering the name again in between changes only what gets built.
std::shared_ptr<AsyncOperation> SceneLoader::LoadSceneAsync(std::string_view name,
                                                            LoadSceneMode mode) {
    auto& state = State();
    auto it = state.registry.find(name);
    if (it == state.registry.end()) {
        Log::Error(kTag, "LoadSceneAsync(): no scene named " + std::string(name));
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->_kind = AsyncOperation::Kind::Load;
    op->_scene = std::string(name);
    op->_mode = mode;
    op->_framesNeeded = it->second.loadFrames;
    state.operations.push_back(op);
    return op;
}

// Only scenes present now are accepted, so a scene whose load is still queued is refused.
std::shared_ptr<AsyncOperation> SceneLoader::UnloadSceneAsync(std::string_view name) {
    if (GetSceneByName(name) == nullptr) {
        Log::Error(kTag, "UnloadSceneAsync(): no loaded scene named " + std::string(name));
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->_kind = AsyncOperation::Kind::Unload;
    op->_scene = std::string(name);
    State().operations.push_back(op);
    return op;
}

// With several scenes of one name, the earliest loaded is returned. The persistent scene is not
// searched.
Scene* SceneLoader::GetSceneByName(std::string_view name) {
    for (const auto& s : State().scenes) {
        if (s->name() == name)
            return s.get();
    }
    return nullptr;
}

Scene* SceneLoader::GetActiveScene() {
    return State().active;
}

// Ignored for the persistent scene and for one still being built, whose loaded flag is not yet
// set.
void SceneLoader::SetActiveScene(Scene& scene) {
    if (scene.isLoaded() && &scene != State().persistent.get())
        State().active = &scene;
}

int SceneLoader::sceneCount() {
    return static_cast<int>(State().scenes.size());
}

Scene* SceneLoader::GetSceneAt(int index) {
    auto& scenes = State().scenes;
    return index >= 0 && index < static_cast<int>(scenes.size()) ? scenes[index].get() : nullptr;
}

// Ids keep counting across Clear, so a connection from before never ends a later listener.
ScopedConnection SceneLoader::AddSceneLoaded(LoadedFn listener) {
    auto& state = State();
    const uint64_t id = state.nextListener++;
    state.loaded.emplace_back(id, std::move(listener));
    return ScopedConnection(
        [id] { std::erase_if(State().loaded, [id](const auto& l) { return l.first == id; }); });
}

ScopedConnection SceneLoader::AddSceneUnloaded(UnloadedFn listener) {
    auto& state = State();
    const uint64_t id = state.nextListener++;
    state.unloaded.emplace_back(id, std::move(listener));
    return ScopedConnection(
        [id] { std::erase_if(State().unloaded, [id](const auto& l) { return l.first == id; }); });
}

Scene& SceneLoader::PersistentScene() {
    auto& persistent = State().persistent;
    if (!persistent) {
        persistent.reset(new Scene(kPersistentSceneName));
        persistent->_loaded = true;
    }
    return *persistent;
}

// Moves the whole tree that contains the node, not the node alone.
void SceneLoader::DontDestroyOnLoad(Node& node) {
    Node& root = node.root();
    Scene& persistent = PersistentScene();
    if (root._scene == &persistent)
        return;
    // Detached before it joins the other list, so the tree has one owner at a time.
    auto self = root.Detach();
    root._scene = &persistent;
    persistent._roots.push_back(std::move(self));
}

bool SceneLoader::IsPersistent(const Node& node) {
    return State().persistent && node.scene() == State().persistent.get();
}

// Loaded scenes are searched in load order, and the persistent scene last.
Node* SceneLoader::FindNode(std::string_view path) {
    for (const auto& s : State().scenes) {
        if (Node* found = s->Find(path))
            return found;
    }
    return State().persistent ? State().persistent->Find(path) : nullptr;
}

void SceneLoader::ForEachNode(const std::function<bool(Node&)>& visit) {
    bool stop = false;
    for (Scene* s : LoadedScenes()) {
        for (Node* root : s->GetRootNodes())
            Visit(*root, visit, stop);
    }
}

void SceneLoader::ForEachActiveNode(const std::function<void(Node&)>& visit) {
    for (Scene* s : LoadedScenes()) {
        for (Node* root : s->GetRootNodes())
            VisitActive(*root, visit);
    }
}

Scene& SceneLoader::SceneForNewRoot() {
    auto& state = State();
    // A running build comes first, so an additive scene gets its own roots although another scene
    // is active.
    if (state.building != nullptr)
        return *state.building;
    if (state.active == nullptr) {
        // Nodes made before any scene is loaded go to an untitled scene, which the first
        // single load replaces.
        state.scenes.push_back(std::unique_ptr<Scene>(new Scene(kUntitled)));
        state.scenes.back()->_loaded = true;
        state.active = state.scenes.back().get();
    }
    return *state.active;
}

void SceneLoader::Tick() {
    auto& state = State();
    // One operation at a time, in order: a load held back at 0.9 holds back the ones after it.
    while (!state.operations.empty()) {
        // This shared pointer keeps the operation alive after the pop, even if the caller dropped
        // theirs.
        auto op = state.operations.front();
        if (op->_kind == AsyncOperation::Kind::Unload) {
            // Popped before it runs, because hooks and callbacks may change the queue.
            state.operations.pop_front();
            Unload(*op);
            continue;
        }
        if (op->_progress < 0.9f) {
            ++op->_frames;
            // With 3 frames needed, frames 1, 2 and 3 give 0.3, 0.6 and 0.9. Zero is handled apart
            // to avoid dividing by it.
            op->_progress = op->_framesNeeded == 0
                                ? 0.9f
                                : 0.9f * std::min(1.0f, static_cast<float>(op->_frames) /
                                                            static_cast<float>(op->_framesNeeded));
        }
        // Returning here limits a load to one step per Tick. A load that activates lets the loop
        // go on to the next operation in the same Tick.
        if (op->_progress < 0.9f || !op->allowSceneActivation)
            return;
        state.operations.pop_front();
        Activate(*op);
    }
}

void SceneLoader::Activate(AsyncOperation& op) {
    auto& state = State();
    auto it = state.registry.find(op._scene);
    if (op._mode == LoadSceneMode::Single) {
        // Collected first, because DestroyScene erases from the list being read.
        std::vector<Scene*> old;
        for (const auto& s : state.scenes)
            old.push_back(s.get());
        for (Scene* s : old)
            DestroyScene(s);
    }
    state.scenes.push_back(std::unique_ptr<Scene>(new Scene(op._scene)));
    Scene* scene = state.scenes.back().get();
    // An additive load becomes active only when no scene is. This is settled before the build
    // runs.
    if (op._mode == LoadSceneMode::Single || state.active == nullptr)
        state.active = scene;
    state.building = scene;
    if (it != state.registry.end() && it->second.build) {
        BuildFn build = it->second.build;  // a build may register scenes
        build(*scene);
    }
    // Cleared before the callbacks, so root nodes they create go to the active scene.
    state.building = nullptr;
    scene->_loaded = true;
    // Set before `completed` and the listeners run, so they see a finished operation.
    op._progress = 1;
    op._done = true;
    Log::Info(kTag, "loaded " + op._scene +
                        (op._mode == LoadSceneMode::Single ? " (single)" : " (additive)"));
    if (op.completed)
        op.completed(op);
    // A copy, as listeners may connect or disconnect. The check below compares pointers without
    // reading through `scene`, which may be freed by then.
    auto listeners = state.loaded;
    for (auto& [id, fn] : listeners) {
        // A listener may have unloaded it already.
        bool stillLoaded = std::any_of(state.scenes.begin(), state.scenes.end(),
                                       [scene](const auto& s) { return s.get() == scene; });
        if (!stillLoaded)
            break;
        fn(*scene, op._mode);
    }
}

void SceneLoader::Unload(AsyncOperation& op) {
    // A scene that went away while the operation was queued is no error; the operation still
    // completes.
    if (Scene* scene = GetSceneByName(op._scene))
        DestroyScene(scene);
    op._progress = 1;
    op._done = true;
    if (op.completed)
        op.completed(op);
}

// Frees the scenes directly instead of through DestroyScene, so no unload listener is told.
void SceneLoader::Clear() {
    auto& state = State();
    state.operations.clear();
    state.loaded.clear();
    state.unloaded.clear();
    state.registry.clear();
    state.active = nullptr;
    state.building = nullptr;
    // Moved out before being freed, so code reached from node destructors finds an empty list
    // instead of one being torn down.
    auto scenes = std::move(state.scenes);
    state.scenes.clear();
    auto persistent = std::move(state.persistent);
    scenes.clear();
    persistent.reset();
    // Comes last, to drop whatever the destructors above still left registered or pending.
    Nodes::Clear();
}

}  // namespace tolvaro
