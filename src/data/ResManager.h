#pragma once

#include <boost/json/fwd.hpp>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/IEventParam.h"
#include "core/ServiceHooks.h"
#include "data/ResLoader.h"
#include "engine/AssetBundle.h"
#include "engine/Assets.h"
#include "engine/ScopedConnection.h"
#include "engine/Timer.h"

namespace tolvaro {

// Loads asset bundles from the packaged root or the cache root, shares each loaded bundle by a
// reference count per sub path and unloads it when the count falls to zero. Typed loaders for
// templates, atlases, fonts, sounds and configuration text sit on that core. At start it copies
// the packaged resource files into the cache once per resource version.
//
// Main thread only. Asynchronous loads finish on a later frame of the engine clock.
class ResManager {
  public:
    using BundlePtr = std::shared_ptr<AssetBundle>;
    using BundleCallback = std::function<void(BundlePtr)>;
    using TemplateCallback = std::function<void(TemplatePtr)>;

    // Folder and file names under the two roots.
    static constexpr const char* IslandFolderPath = "Island/";
    static constexpr const char* IslandMapIconFolderPath = "IslandMapIcon/";
    static constexpr const char* UIFolderPath = "UI/";
    static constexpr const char* ConfigFolderPath = "Config/";
    static constexpr const char* ActivityPath = "Activity/";
    static constexpr const char* SpecialOfferPath = "SpecialOffer/";
    static constexpr const char* CardPath = "Card/";
    static constexpr const char* BoxPath = "Box/";
    static constexpr const char* ExtraPath = "Extra/";
    static constexpr const char* AudioPath = "Audios/";
    static constexpr const char* ShareAnimPath = "ShareAnimation/";
    static constexpr const char* projectVersionPath = "Version/";
    static constexpr const char* ConfigsABName = "configs";
    static constexpr const char* AudiosAbName = "audios";
    static constexpr const char* ABPattern = ".bdl";
    static constexpr int kResVersion = 50;
    // A broken cached bundle is fetched again at most this many times per load before the
    // load is given up and reported.
    static constexpr int kMaxRepairs = 2;

    struct AssetBundleInfo {
        BundlePtr assetBundle;
        int referencedCount = 0;
    };
    // bundle name (lower case) -> the bundle names it depends on
    using BundleManifest = std::map<std::string, std::vector<std::string>>;

    // What the manager asks of services above the data layer: the waiting overlay, the notice
    // dialog and the error texts. The data layer cannot call them, so the client's composition
    // fills these.
    struct Services {
        // The waiting overlay while the first-run copy works.
        // Climbs: the overlay is the connection UI's, in net/.
        std::function<void(bool)> showNetWaiting;
        // the notice dialog: empty title, text, 5 s before its confirm button; onConfirm once
        // Climbs: the dialog is the connection UI's, in net/.
        std::function<void(const std::string& text, std::function<void()> onConfirm)> notice;
        // the text of a client error code (copy failures show 90012)
        // Climbs: the error texts are net/'s.
        std::function<std::string(int)> errorText;
        // Every hook by name, with whether it is set.
        HookTable Hooks() const;
    };
    static Services& services();

    static ResManager& Instance();
    static bool HasInstance();
    // Unloads every bundle with its objects and forgets the manager.
    static void Release();

    static std::filesystem::path PersistDataPath();  // cache root
    static std::filesystem::path DataPath();         // packaged root

    // First-run copy of the packaged files and removal of the old cache layout; initOK once.
    void Init(std::function<void()> initOK);

    // Whether a load also takes the bundles the manifest says a bundle depends on (one
    // reference on each, given back with the bundle's).
    enum class Deps { Skip, Take };
    // Where a bundle is read from: the files packaged with the client, or the downloaded cache,
    // where a bundle that cannot be read is fetched again.
    enum class Source { Packaged, Cache };

    BundlePtr LoadAssetsFromAB(const std::string& subPath, std::string abName, Deps deps,
                               Source source);
    // Always calls `action` once on a later frame: with the bundle, or with null when it cannot
    // be loaded (after any repair of a broken cached island bundle).
    void LoadABAsync(const std::string& subPath, std::string abName, Deps deps, Source source,
                     BundleCallback action);
    TemplatePtr LoadPrefab(const std::string& assetName, const std::string& subPath,
                           const std::string& prefabName, Deps deps, Source source);
    // Calls `action` once: with the template, or with null when bundle or template is missing.
    void LoadPrefabAsync(const std::string& assetName, const std::string& subPath,
                         const std::string& prefabName, Deps deps, Source source,
                         TemplateCallback action);
    void UnloadAssetBundle(const std::string& abSubPath, bool isThorough);
    const BundleManifest* GetOrLoadBundleManifest(const std::string& bundleSubPath, bool needLoad);
    void UnloadUnusedAssets() {}

    // Typed loaders.
    ResLoader LoadUI(const std::string& uiSubPath);
    TemplatePtr LoadScenePrefab(const std::string& UIName, const std::string& prefabName);
    TemplatePtr LoadActivityPrefab(const std::string& activityName, const std::string& prefabName);
    TemplatePtr LoadItemToActivityPrefab(const std::string& activityName,
                                         const std::string& prefabName);
    TemplatePtr LoadSpecialOfferPrefab(const std::string& specialOfferName,
                                       const std::string& prefabName);
    TemplatePtr loadShareAnimPrefab(const std::string& folderName, const std::string& prefabName);
    void LoadIslandPrefab(const std::string& islandName, bool isSlot, TemplateCallback action);
    SpriteAtlasPtr LoadIslandIconAtlas(const std::string& islandName, const std::string& atlasName);
    SpriteAtlasPtr LoadActivitySpriteAtlas(const std::string& activityName);
    SpriteAtlasPtr LoadItemToActivitySpriteAtlas(const std::string& activityName);
    SpriteAtlasPtr LoadRandomBoxSpriteAtlas(int boxId);
    SpriteAtlasPtr LoadAtlas(const std::string& abName, const std::string& atlasName);
    FontPtr LoadFont(const std::string& abName, const std::string& fontName);
    AudioClipPtr LoadAudioClip(const std::string& abName, const std::string& audioName);
    // The configuration's text: the cached "Config/<name>.json" when present, else the entry of
    // the packaged configuration bundle; nullopt when neither has it. A packaged bundle that
    // cannot be loaded is reported once and not tried again until Release.
    std::optional<std::string> LoadJsonConfigText(const std::string& configName);
    std::optional<boost::json::value> LoadJsonConfig(const std::string& configName);

    void UnloadIslandBundle(const std::string& islandName);
    void UnloadSlotBundle(const std::string& islandName);
    bool IsIslandPrefabExists(const std::string& islandName, bool isSlot);
    bool IsSpecialOfferResExists(const std::string& specialOfferName);
    bool IsDownloadResExist(const std::string& subPath);

    TemplatePtr RewardItemPrefab() { return Cached(rewardItemPrefab, "Common", "RewardItem"); }
    TemplatePtr RewardBoxItemPrefab() {
        return Cached(rewardBoxItemPrefab, "Common", "RewardBoxItem");
    }
    TemplatePtr RewardLoadingPrefab() {
        return Cached(rewardLoadingPrefab, "Common", "LoadingNode");
    }
    TemplatePtr RewardItemBigPrefab() {
        return Cached(rewardItemBigPrefab, "Common", "RewardItemBig");
    }
    TemplatePtr RewardItemFinalPrefab() {
        return Cached(rewardItemFinalPrefab, "Common", "RewardItemFinal");
    }
    TemplatePtr CardGainPrefab() { return Cached(cardGainPrefab, "Card", "CardItemGain"); }

    // "DownloadingError" while a repair runs: abort hides the waiting indicator, resume shows it.
    void OnDownloadingError(bool abort, bool resume);
    void OnDownloadingErrorEvent(IEventParam* param);

    // Read access for tests and diagnostics.
    int ReferenceCount(const std::string& key) const;
    bool IsLoaded(const std::string& key) const { return loadedAssetBundles.contains(key); }
    const std::set<std::string>& PersistentAbList() const { return persistentAbList; }
    bool HandleLoadABErrorDownloading() const { return handleLoadABErrorDownloading; }

  private:
    ResManager();
    struct AsyncLoad;

    std::filesystem::path Root(Source source) const;
    std::string DependencyKey(const std::string& dependency) const;
    // Takes one reference on `dependency`, loading it when no load holds it yet, and notes its
    // key in `taken`; false, after a logged error, when it cannot be loaded.
    bool TakeDependency(const std::string& dependency, const char* caller,
                        std::vector<std::string>& taken);
    std::vector<std::string> Dependencies(const std::string& subPath, const std::string& abName,
                                          bool load);
    void ReleaseKey(const std::string& key, bool isThorough, bool dependency);
    void FinishAsync(std::shared_ptr<AsyncLoad> load);
    void HandleLoadABError(std::shared_ptr<AsyncLoad> load);
    // A cached event, offer, box or item-to-event bundle that cannot be loaded is dropped from
    // the installed records and fetched again (DownloadManager::repairDownloadedFile).
    void RepairDownloadedBundle(const std::string& subPath, const std::string& abName);
    TemplatePtr TemplateFrom(const BundlePtr& bundle, const std::string& prefabName);
    SpriteAtlasPtr AtlasFrom(const std::string& subPath, Source source,
                             const std::string& atlasName);
    TemplatePtr Cached(TemplatePtr& slot, const char* ui, const char* prefab);
    void CopyNext(std::shared_ptr<std::vector<std::string>> lines, size_t index,
                  std::function<void()> done);
    void MergeVersionList();
    void RemoveOldLayout();

    std::map<std::string, AssetBundleInfo> loadedAssetBundles;
    std::map<std::string, BundleManifest> loadedBundleManifests;
    std::set<std::string> persistentAbList;
    bool handleLoadABErrorDownloading = false;
    std::set<std::string> _repairedBundles;
    BundlePtr configBundle;
    bool configBundleFailed = false;
    TemplatePtr rewardItemPrefab, rewardBoxItemPrefab, rewardLoadingPrefab, rewardItemBigPrefab,
        rewardItemFinalPrefab, cardGainPrefab;
    // The callbacks handed to the notice and the repair download, which cannot be taken back,
    // end with it, as do its own timers.
    CallbackGuard _guard;
    TimerHandles _timers;
    // Its event-bus listeners: they end with it.
    ScopedConnections _connections;
};

}  // namespace tolvaro
