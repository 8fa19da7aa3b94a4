#include "island/PlayerIslandLoader.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/SceneLoader.h"
#include "island/IslandHelper.h"

namespace tolvaro {
namespace {
constexpr const char* kTag = "PlayerIslandLoader";
}

PlayerIslandLoader& PlayerIslandLoader::Create() {
    Node& node = Node::Create("PlayerIslandLoader");
    // The island is loaded before the game scene replaces the login scene.
    SceneLoader::DontDestroyOnLoad(node);
    return node.AddComponent<PlayerIslandLoader>();
}

Routine PlayerIslandLoader::Load(std::function<void()> done) {
    co_await WaitForFrames(1);
    done();
}

void PlayerIslandLoader::LoadPlayerIsland(const std::optional<Island>& island,
                                          std::function<void(bool)> onFinished) {
    _islandName = island ? island->name : std::string();
    Log::Info(kTag, "LoadPlayerIsland(): island=" + _islandName);
    // The name picks the island's bundles and cache files: a name that could reach outside the
    // cache is refused, and the caller learns that nothing was loaded.
    if (island && !IslandHelper::IsSafeIslandName(_islandName, kTag)) {
        Log::Error(kTag, "LoadIslandError: load island error : " + _islandName);
        _islandName.clear();
        StartRoutine(Load([onFinished = std::move(onFinished)] {
            if (onFinished)
                onFinished(false);
        }));
        return;
    }
    StartRoutine(Load([this, onFinished = std::move(onFinished)] {
        _islandLoaded = true;
        Log::Info(kTag, "LoadPlayerIsland(): island and slot built, island=" + _islandName);
        if (onFinished)
            onFinished(true);
    }));
}

void PlayerIslandLoader::LoadComingSoon(std::function<void()> onFinished) {
    Log::Info(kTag, "LoadComingSoon()");
    StartRoutine(Load([this, onFinished = std::move(onFinished)] {
        _comingSoonLoaded = true;
        if (onFinished)
            onFinished();
    }));
}

void PlayerIslandLoader::Release() {
    StopAllRoutines();
    _islandLoaded = false;
    _comingSoonLoaded = false;
    if (!node().IsDestroying())
        Node::Destroy(node());
}

}  // namespace tolvaro
