/*
 * Builds the player's island and then its slot as a chain of callbacks: LoadPlayerIsland checks
 * the name, downloads if needed and builds the island with its textures, then LoadSlot repeats the
 * check and download for the slot before the caller is told. The steps between hold the loader
 * through a Handle and stop without reporting if it is gone. What was built waits in members until
 * the Obtain methods hand it over, and two flags tell which load has finished. LoadComingSoon is a
 * separate, shorter path without a download check.
 */
#include "island/PlayerIslandLoader.h"

#include "core/LogManager.h"
#include "data/AtlasLoader.h"
#include "data/ResManager.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/SceneLoader.h"
#include "engine/Timer.h"
#include "island/IslandController.h"
#include "island/IslandHelper.h"
#include "slot/ui/HSlotAtlasController.h"

namespace tolvaro {
namespace {
constexpr const char* kTag = "PlayerIslandLoader";
}

PlayerIslandLoader& PlayerIslandLoader::Create() {
    IslandController::RegisterTemplateTypes();
    Node& node = Node::Create("PlayerIslandLoader");
    // The island is loaded before the game scene replaces the login scene.
    SceneLoader::DontDestroyOnLoad(node);
    return node.AddComponent<PlayerIslandLoader>();
}

void PlayerIslandLoader::LoadPlayerIsland(const std::optional<Island>& island,
                                          std::function<void(bool)> onFinished) {
    _islandName = island ? island->name : std::string();
    Log::Info(kTag, "LoadPlayerIsland(): island=" + _islandName);
    Handle<PlayerIslandLoader> self(this);
    // Sets the flag before the caller is told, so IslandLoaded() is already true inside
    // onFinished. The caller's function runs here even if the loader itself has gone.
    auto finish = [self, onFinished](bool ok) {
        if (PlayerIslandLoader* loader = self.Get(); loader && ok)
            loader->_islandLoaded = true;
        if (onFinished)
            onFinished(ok);
    };
    // The name picks the island's bundles and cache files: a name that could reach outside the
    // cache is refused, and the caller learns that nothing was loaded.
    if (!island || !IslandHelper::IsSafeIslandName(_islandName, kTag)) {
        if (island)
            Log::Error(kTag, "LoadIslandError: load island error : " + _islandName);
        _islandName.clear();
        // No island at all counts as a success with nothing to load, while a refused name gives
        // false. The result is posted instead of called here, so the caller gets it after this
        // method has returned.
        const bool ok = !island;
        Timer::Post(0, [finish, ok] { finish(ok); });
        return;
    }
    _islandData = island->ConvertToIslandData();
    // Download reads _islandId, so the id must be in place before the download starts.
    _islandId = island->id;
    auto then = [finish] { finish(true); };
    if (!CheckNeedDownloadIsland(false)) {
        _LoadIsland(then);
        return;
    }
    Download([self, then] {
        if (PlayerIslandLoader* loader = self.Get())
            loader->_LoadIsland(then);
    });
}

void PlayerIslandLoader::Download(std::function<void()> then) {
    DownloadIsland(_islandId, nullptr, false, std::move(then));
}

void PlayerIslandLoader::_LoadIsland(std::function<void()> then) {
    // The argument is false for the island and true, in LoadSlot, for the slot. Files that are
    // still missing here are logged and the load goes on, so the chain towards then is not cut.
    if (CheckNeedDownloadIsland(false)) {
        Log::Error(kTag, "LoadIslandError: load island error : " + _islandName);
        LogManager::logError("LoadIslandError", "load island error : " + _islandName, _islandName);
    }
    Handle<PlayerIslandLoader> self(this);
    ResManager::Instance().LoadIslandPrefab(_islandName, false, [self, then](TemplatePtr prefab) {
        PlayerIslandLoader* loader = self.Get();
        if (!loader)
            return;
        IslandController* ctrl = loader->BuildIsland(prefab);
        loader->_islandController = Handle<IslandController>(ctrl);
        // The slot starts from the textures' callback, so island and slot load one after the other
        // and then runs when both are done.
        loader->InitIslandTextures(ctrl, [self, then] {
            if (PlayerIslandLoader* l = self.Get())
                l->LoadSlot(then);
        });
    });
}

void PlayerIslandLoader::LoadSlot(std::function<void()> then) {
    if (!CheckNeedDownloadIsland(true)) {
        _LoadSlot(std::move(then));
        return;
    }
    Handle<PlayerIslandLoader> self(this);
    Download([self, then] {
        if (PlayerIslandLoader* loader = self.Get())
            loader->_LoadSlot(then);
    });
}

void PlayerIslandLoader::_LoadSlot(std::function<void()> then) {
    Handle<PlayerIslandLoader> self(this);
    ResManager::Instance().LoadIslandPrefab(_islandName, true, [self, then](TemplatePtr prefab) {
        PlayerIslandLoader* loader = self.Get();
        if (!loader)
            return;
        loader->_slotObj = Handle<Node>(loader->BuildHidden(prefab));
        const std::string atlasName = loader->_islandName + "_icon_atlas";
        // Without a slot node the atlas is not read, yet then still runs, so a slot that was not
        // built does not hold up the report.
        if (loader->_slotObj) {
            loader->_islandShopIconAtlas =
                ResManager::Instance().LoadIslandIconAtlas(loader->_islandName, atlasName);
            // The atlas is read out whole; the reference its load took on the slot bundle goes
            // back, so the slot body's own reference is the one the next set-up releases.
            ResManager::Instance().UnloadSlotBundle(loader->_islandName);
            if (loader->_islandShopIconAtlas) {
                AtlasLoader::Instance().AddLoadedAtlas(atlasName, loader->_islandShopIconAtlas);
                // The same atlas holds the island's slot pictures.
                loader->_slotObj->AddComponent<HSlotAtlasController>().slotAtlas =
                    loader->_islandShopIconAtlas;
            }
            Log::Info(kTag, "the slot of " + loader->_islandName + " is built from its bundle");
        }
        if (then)
            then();
    });
}

void PlayerIslandLoader::LoadComingSoon(std::function<void()> onFinished) {
    Log::Info(kTag, "LoadComingSoon()");
    Handle<PlayerIslandLoader> self(this);
    ResManager::Instance().LoadIslandPrefab(
        kComingSoon, false, [self, onFinished](TemplatePtr prefab) {
            PlayerIslandLoader* loader = self.Get();
            if (!loader)
                return;
            loader->_comingSoonIslandObj = Handle<Node>(loader->BuildHidden(prefab));
            loader->_comingSoonLoaded = true;
            if (onFinished)
                onFinished();
        });
}

Node* PlayerIslandLoader::ObtainSlotObj() {
    Node* slot = _slotObj.Get();
    // The handle is emptied on the way out, so a second call gives null until another load fills
    // it.
    _slotObj.Reset();
    return slot;
}

SpriteAtlasPtr PlayerIslandLoader::ObtainIslandShopIconAtlas() {
    return std::exchange(_islandShopIconAtlas, nullptr);
}

Node* PlayerIslandLoader::ObtainComingSoonIslandObj() {
    Node* island = _comingSoonIslandObj.Get();
    _comingSoonIslandObj.Reset();
    return island;
}

std::vector<BuildingLevelProperty*> PlayerIslandLoader::GetNecessaryProperties(
    IslandController& ctrl) {
    return ctrl.AllLevelProperties();
}

void PlayerIslandLoader::Release() {
    _islandLoaded = false;
    _comingSoonLoaded = false;
    IslandLoaderBase::Release();
}

}  // namespace tolvaro
