/*
 * Loads asset bundles from the client package or the download cache, counts their references and
 * makes templates, atlases, fonts, audio clips and configurations from their contents. The typed
 * loaders build a sub path and go through LoadAssetsFromAB() or LoadABAsync(), which share one
 * registry of loaded bundles; UnloadAssetBundle() gives the references back. Cached bundles that
 * fail to load can be fetched again through DownloadManager. Init() fills the cache from the
 * package and merges the packaged version list before it reports completion.
 */
#include "data/ResManager.h"

#include <algorithm>
#include <array>
#include <fstream>

#include "core/EventManager.h"
#include "core/HookTables.h"
#include "core/LogManager.h"
#include "core/ServiceOwner.h"
#include "data/DownloadError.h"
#include "data/DownloadManager.h"
#include "data/ResUtil.h"
#include "engine/DataFolder.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/PackagedFolder.h"
#include "engine/SettingsStore.h"
#include "engine/Template.h"
#include "engine/TextBytes.h"
#include "engine/Timer.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "ResManager";
// A plain pointer: the manager hangs under the ServiceOwner, never under static teardown.
ResManager*& Slot() {
    static ResManager* instance = nullptr;
    return instance;
}

const char* TrueFalse(bool b) {
    return b ? "True" : "False";
}

// Sub paths and names reach the roots from the server, tables and manifests; only plain
// relative paths below a root are joined to it.
bool Safe(std::string_view relative, std::string_view operation) {
    if (ResUtil::IsSafeRelativePath(relative))
        return true;
    Log::Error(kTag, std::string(operation) + "(): refused path \"" + std::string(relative) + "\"");
    return false;
}

bool FileExists(const std::filesystem::path& path) {
    // With an error code, a path that cannot be examined counts as no file and does not throw.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

// The state of one LoadABAsync() request, shared by the timers and download callbacks that carry
// it through load, repair and reload. Since the same object lives through all attempts, the repair
// limit covers them together and the dependency references are taken once.
struct ResManager::AsyncLoad {
    std::string subPath;
    std::string abName;
    Deps deps = Deps::Skip;
    Source source = Source::Packaged;
    BundleCallback action;
    // Counts the downloads started for this request; HandleLoadABError() gives up when it reaches
    // kMaxRepairs.
    int repairs = 0;
    // Set after a successful repair download, so that FinishAsync() skips the dependencies and
    // reports the outcome of the fix.
    bool isRepairReload = false;
    std::vector<std::string> taken;  // dependency references held for this load
};

// Failures that need attention in the field go to the analytics facade.
static void ReportError(const std::string& type, const std::string& message,
                        const std::string& key) {
    LogManager::logError(type, message, key);
}

ResManager::Services& ResManager::services() {
    // The hooks live in this function and not in the manager, so they outlast Release() and a
    // manager created later finds the same ones.
    static Services s;
    return s;
}

namespace {
const HookTables::Registration registration{HookTables::Of<&ResManager::services>()};
}  // namespace

HookTable ResManager::Services::Hooks() const {
    return HookTable::Of("ResManager", *this)
        .Add("showNetWaiting", showNetWaiting)
        .Add("notice", notice)
        .Add("errorText", errorText);
}

ResManager& ResManager::Instance() {
    auto& slot = Slot();
    if (!slot) {
        // Creating the manager also hands its Release() to ServiceOwner. After a release the next
        // call builds a new manager with an empty registry.
        slot = new ResManager();
        ServiceOwner::Adopt(typeid(ResManager), &ResManager::Release);
    }
    return *slot;
}

bool ResManager::HasInstance() {
    return Slot() != nullptr;
}

void ResManager::Release() {
    auto& slot = Slot();
    if (!slot)
        return;
    // Reference counts are ignored here: bundles still in use and persistent ones are unloaded as
    // well.
    for (auto& [key, info] : slot->loadedAssetBundles) {
        if (info.assetBundle)
            info.assetBundle->Unload(true);
    }
    // Callbacks wrapped by the guard capture this manager and may still be held by a download or a
    // notice, so they are cut off before the object goes away.
    slot->_guard.Disconnect();
    // The old manager is destroyed when this function ends. By then the slot is empty, so
    // HasInstance() is already false while the destructor runs.
    std::unique_ptr<ResManager> old(slot);
    slot = nullptr;
    ServiceOwner::Disown(typeid(ResManager));
}

ResManager::ResManager() {
    // The voyage event's bundle is loaded whole and kept for the run.
    persistentAbList.insert("Activity/treasure_voyage.bdl");
    _connections += EventManager::Instance().AddListener(EventManager::Keys::DownloadingError, this,
                                                         &ResManager::OnDownloadingErrorEvent);
}

void ResManager::OnDownloadingErrorEvent(IEventParam* param) {
    // The cast gives null for a null parameter or another event type, and the event is then
    // ignored.
    if (const auto* error = dynamic_cast<downloadError*>(param))
        OnDownloadingError(error->abort, error->resume);
}

std::filesystem::path ResManager::PersistDataPath() {
    // In a development project outside simulate mode the cache root is the project's own resource
    // folder, so loads with Source::Cache read the project's files directly.
    if (!ResUtil::SimulateMode())
        if (std::optional<std::string> project = ResUtil::GetRelativePath())
            return std::filesystem::path(*project) / "Assets" / "Res";
    return DataFolder::Path() / "qkcache";
}

std::filesystem::path ResManager::DataPath() {
    if (std::optional<std::string> package = ResUtil::PackagePath())
        return *package;
    return PackagedFolder();
}

std::filesystem::path ResManager::Root(Source source) const {
    return source == Source::Cache ? PersistDataPath() : DataPath();
}

std::string ResManager::DependencyKey(const std::string& dependency) const {
    // Dependencies are registered under their full path in the package, even when the bundle that
    // needs them comes from the cache. Bundles loaded directly are registered under their sub
    // path, so a release must use the kind of key that the load used.
    return (DataPath() / dependency).string();
}

int ResManager::ReferenceCount(const std::string& key) const {
    auto it = loadedAssetBundles.find(key);
    return it == loadedAssetBundles.end() ? 0 : it->second.referencedCount;
}

// Finds the dependency lists for a bundle's folder in a manifest bundle named after that folder.
// For "UI/shop.bdl" this is "UI/UI", and for "Island/bay/bay_slot.bdl" it is "Island/bay/bay". It
// is read from the package for cached bundles too.
const ResManager::BundleManifest* ResManager::GetOrLoadBundleManifest(
    const std::string& bundleSubPath, bool needLoad) {
    auto slash = bundleSubPath.find_last_of('/');
    // A sub path with no folder, such as "shop.bdl" or "/shop.bdl", has no manifest to look for.
    if (slash == std::string::npos || slash == 0)
        return nullptr;
    std::string folder = bundleSubPath.substr(0, slash);
    std::string segment;
    {
        // Trailing slashes are dropped just for finding the last segment: "UI//shop.bdl" has the
        // folder "UI/" and still gives the segment "UI".
        std::string f = folder;
        while (!f.empty() && f.back() == '/')
            f.pop_back();
        auto cut = f.find_last_of('/');
        segment = cut == std::string::npos ? f : f.substr(cut + 1);
    }
    if (segment.empty())
        return nullptr;
    std::string manifestPath = folder + "/" + segment;
    if (auto it = loadedBundleManifests.find(manifestPath); it != loadedBundleManifests.end())
        return &it->second;
    // Unloading passes false here. If the manifest was never loaded, no load took dependencies
    // from it, so there is nothing to give back.
    if (!needLoad)
        return nullptr;
    auto bundle = AssetBundle::LoadFromFile(DataPath() / manifestPath);
    if (!bundle)
        return nullptr;
    // When the text is missing or unreadable, this stays empty and is stored all the same. The
    // folder's bundles then count as having no dependencies, and the file is not read again.
    BundleManifest manifest;
    if (auto text = bundle->ReadText("AssetBundleManifest")) {
        if (auto doc = json::Parse(*text, kTag); doc && doc->is_object()) {
            for (const auto& [name, deps] : doc->get_object()) {
                // Names are stored in lower case because the loaders look them up in lower case. A
                // name whose value is not an array keeps an empty list.
                auto& list = manifest[text::AsciiLower(std::string(name))];
                if (!deps.is_array())
                    continue;
                for (const auto& dep : deps.get_array()) {
                    if (dep.is_string())
                        list.emplace_back(dep.get_string());
                }
            }
        } else {
            Log::Error(kTag, "GetOrLoadBundleManifest(): unreadable manifest " + manifestPath);
        }
    }
    // The names have been copied into the manifest by now, so the bundle itself is no longer
    // needed.
    bundle->Unload(false);
    return &(loadedBundleManifests[manifestPath] = std::move(manifest));
}

std::vector<std::string> ResManager::Dependencies(const std::string& subPath,
                                                  const std::string& abName, bool load) {
    const BundleManifest* manifest = GetOrLoadBundleManifest(subPath, load);
    if (!manifest)
        return {};
    auto it = manifest->find(abName);
    // The list is returned as a copy, so callers can load further bundles and manifests while they
    // walk through it.
    return it == manifest->end() ? std::vector<std::string>{} : it->second;
}

// Loads a bundle at once and returns it with one more reference, or returns null. The file and the
// registry key come from subPath; abName serves for the manifest lookup and is passed on to a
// repair. The source is not part of the key, so a bundle that is already registered is shared
// whichever root is asked for.
ResManager::BundlePtr ResManager::LoadAssetsFromAB(const std::string& subPath, std::string abName,
                                                   Deps deps, Source source) {
    abName = text::AsciiLower(std::move(abName));
    if (!Safe(subPath, "LoadAssetsFromAB"))
        return nullptr;
    auto fullPath = Root(source) / subPath;
    // A repeated load takes its dependency references too: every release gives one back, so
    // the counts only stay balanced when every load took one.
    // References taken on dependencies are given back when a later step fails, so a failed
    // load leaves every count as it found it.
    std::vector<std::string> taken;
    // A dependency that stood at 2 was raised to 3 and goes back to 2. One that was loaded for
    // this call goes from 1 to 0 and is unloaded.
    auto rollBack = [&] {
        for (auto it = taken.rbegin(); it != taken.rend(); ++it)
            ReleaseKey(*it, false, true);
    };
    if (deps == Deps::Take) {
        for (const auto& dependency : Dependencies(subPath, abName, true)) {
            // A dependency that cannot be loaded fails the whole load here, whereas FinishAsync()
            // carries on without it.
            if (!TakeDependency(dependency, "LoadAssetsFromAB", taken)) {
                rollBack();
                return nullptr;
            }
        }
    }
    if (auto it = loadedAssetBundles.find(subPath); it != loadedAssetBundles.end()) {
        ++it->second.referencedCount;
        return it->second.assetBundle;
    }
    auto bundle = AssetBundle::LoadFromFile(fullPath);
    if (!bundle) {
        Log::Error(kTag, "[ResManager]Failed to load AssetBundle:" + fullPath.string());
        rollBack();
        // A packaged file has no download to repair it. For a cached one the repair is merely
        // requested: this call still returns null, and a later load has to pick up the new file.
        if (source == Source::Cache)
            RepairDownloadedBundle(subPath, abName);
        return nullptr;
    }
    loadedAssetBundles[subPath] = AssetBundleInfo{bundle, 1};
    Log::Info(kTag, "[ResManger]LoadAssets:" + fullPath.string());
    return bundle;
}

// Adds one reference to a dependency, loading it first if needed, and notes its key in the
// caller's list. That list is what the caller walks to give the references back after a failure.
// On false, nothing was counted or noted.
bool ResManager::TakeDependency(const std::string& dependency, const char* caller,
                                std::vector<std::string>& taken) {
    std::string key = DependencyKey(dependency);
    if (auto it = loadedAssetBundles.find(key); it != loadedAssetBundles.end()) {
        // The path is not checked again here, because a key gets into the registry only after its
        // path has passed the check.
        ++it->second.referencedCount;
    } else if (auto dep = Safe(dependency, caller) ? AssetBundle::LoadFromFile(key) : nullptr) {
        loadedAssetBundles[key] = AssetBundleInfo{dep, 1};
    } else {
        Log::Error(kTag, "[ResManager]Failed to load AssetBundle:" + key);
        return false;
    }
    taken.push_back(std::move(key));
    return true;
}

// Queues a load whose result arrives through the action, with null for a failure. The file is read
// in FinishAsync() when the timer fires, not on another thread started here.
void ResManager::LoadABAsync(const std::string& subPath, std::string abName, Deps deps,
                             Source source, BundleCallback action) {
    auto load = std::make_shared<AsyncLoad>();
    load->subPath = subPath;
    load->abName = text::AsciiLower(std::move(abName));
    load->deps = deps;
    load->source = source;
    load->action = std::move(action);
    if (!Safe(subPath, "LoadABAsync")) {
        // A refused path is answered through the timer as well, so the caller hears of it by
        // callback like any other failure. The lambda holds the request alone and not the manager,
        // so it need not be kept in _timers.
        Timer::Post(0, [load] {
            if (load->action)
                load->action(nullptr);
        });
        return;
    }
    // This lambda uses the manager, so its timer is kept with the manager's own timers.
    _timers += Timer::Delay(0, [this, load] { FinishAsync(load); });
}

// Does the actual work of an asynchronous load. It runs once for a new request and again after
// each successful repair download, with the same request object.
void ResManager::FinishAsync(std::shared_ptr<AsyncLoad> load) {
    auto fullPath = Root(load->source) / load->subPath;
    BundlePtr bundle;
    // A reload after a repair already holds its dependency references.
    if (load->deps == Deps::Take && !load->isRepairReload) {
        // A missing dependency does not stop the load: the bundle's own assets may not need it.
        for (const auto& dependency : Dependencies(load->subPath, load->abName, true))
            TakeDependency(dependency, "LoadABAsync", load->taken);
    }
    // Another load of the same sub path may have finished first; share its bundle.
    if (auto it = loadedAssetBundles.find(load->subPath); it != loadedAssetBundles.end()) {
        ++it->second.referencedCount;
        bundle = it->second.assetBundle;
    } else {
        bundle = AssetBundle::LoadFromFile(fullPath);
        if (!bundle) {
            // From here the error handler is in charge of the request: it either calls the action
            // with null or arranges another attempt. Calling the action here too would answer the
            // request twice.
            HandleLoadABError(load);
            return;
        }
        loadedAssetBundles[load->subPath] = AssetBundleInfo{bundle, 1};
    }
    Log::Info(kTag, "[ResManger]LoadAssets:" + fullPath.string());
    // The same report type is used for repairs that worked and repairs that failed; the text tells
    // them apart.
    if (load->isRepairReload)
        ReportError("FixABError", "[ResManager] Fix Success " + load->subPath, load->abName);
    if (load->action)
        load->action(bundle);
}

// Decides what follows a failed asynchronous load: a cached island bundle is downloaded again and
// reloaded, and anything else ends with null. It is entered again when the repair download fails
// or the repaired file still does not load, so each pass counts towards the limit. With a limit of
// 2, two downloads are started and the third failure gives up.
void ResManager::HandleLoadABError(std::shared_ptr<AsyncLoad> load) {
    auto& s = services();
    auto fullPath = Root(load->source) / load->subPath;
    // A cached file that exists but does not load gives "DownloadAB_Broken"; a packaged file that
    // is absent gives "PackageAB_Missing".
    std::string errorType =
        std::string(load->source == Source::Cache ? "DownloadAB" : "PackageAB") + "_" +
        (FileExists(fullPath) ? "Broken" : "Missing");
    Log::Error(kTag, errorType + " [ResManager] Failed to load AssetBundle : " + load->subPath +
                         " , " + load->abName + " ");
    ReportError(errorType, "[ResManager] Failed to load AssetBundle " + load->subPath,
                load->abName);

    // Ends the request for good. The dependency references are held through all repair attempts
    // and are given back here, before the action hears of the failure.
    auto giveUp = [this, load] {
        for (auto it = load->taken.rbegin(); it != load->taken.rend(); ++it)
            ReleaseKey(*it, false, true);
        // Emptied so that the same references cannot be given back a second time.
        load->taken.clear();
        if (load->action)
            load->action(nullptr);
    };
    bool repairable =
        load->source == Source::Cache && load->subPath.find("Island/") != std::string::npos;
    if (!repairable) {
        // This repair runs on its own: the request does not wait for it and is answered with null
        // right away.
        if (load->source == Source::Cache)
            RepairDownloadedBundle(load->subPath, load->abName);
        return giveUp();
    }
    if (load->repairs >= kMaxRepairs) {
        std::string text = "[ResManager] Fix Failed " + load->subPath + " after " +
                           std::to_string(load->repairs) + " downloads";
        Log::Error(kTag, text);
        ReportError("FixABError", text, load->abName);
        return giveUp();
    }
    ++load->repairs;
    // The island is the folder the bundle lives in ("Island/<name>/..."); island names may
    // hold "_", so the bundle name cannot tell it.
    std::string island = load->abName.substr(0, load->abName.find('_'));
    if (const size_t start = load->subPath.find("Island/"); start != std::string::npos) {
        // "Island/" has 7 characters. From "Island/sun_bay/sun_bay_slot.bdl" this takes "sun_bay",
        // while cutting the bundle name at its first "_" would give just "sun".
        const size_t from = start + 7;
        if (const size_t end = load->subPath.find('/', from); end != std::string::npos)
            island = load->subPath.substr(from, end - from);
    }
    // Comes before the download request, so that the request does not start from the old entry for
    // this file.
    DownloadManager::Instance().resetLocalVersion("Island", load->subPath, load->abName);
    // Lets OnDownloadingError() know that a repair is under way. It is set before the request so
    // that the callback, whenever it comes, is the last to change it.
    handleLoadABErrorDownloading = true;
    if (s.showNetWaiting)
        s.showNetWaiting(true);
    // The callback uses the manager and may come after its release, hence the guard.
    DownloadManager::Instance().checkIslandABResOnLoadABError(
        island, {load->subPath},
        _guard.Guard([this, load](DownloadResult result, const std::string& error) {
            auto& s = services();
            handleLoadABErrorDownloading = false;
            if (s.showNetWaiting)
                s.showNetWaiting(false);
            if (result != DownloadResult::Succeed) {
                // The retry goes back to the error handler and not to the reload, since no new
                // file has arrived. It therefore counts as another attempt and can reach the
                // limit.
                auto retry = _guard.Guard([this, load] { HandleLoadABError(load); });
                // The notice is given the retry to run. Without that hook nothing would call it,
                // so a timer does.
                if (s.notice)
                    s.notice(error, retry);
                else
                    _timers += Timer::Delay(5, retry);
                return;
            }
            // Has to be set before the reload runs; otherwise FinishAsync() would take every
            // dependency a second time, and the counts would never return to zero.
            load->isRepairReload = true;
            _timers += Timer::Delay(0, [this, load] { FinishAsync(load); });
        }),
        nullptr);
}

void ResManager::RepairDownloadedBundle(const std::string& subPath, const std::string& abName) {
    const size_t slash = subPath.find('/');
    if (slash == std::string::npos)
        return;
    // For "Activity/fair.bdl" the group is "Activity". A sub path without a folder belongs to no
    // group and is left alone.
    const std::string group = subPath.substr(0, slash);
    // Islands repair through their own path above; the other downloaded groups are fetched
    // again as single files. Once per bundle and run: a load that is tried every frame must
    // not start a download every frame.
    static constexpr std::array<std::string_view, 4> kGroups{"Activity", "SpecialOffer", "Box",
                                                             "Extra"};
    // The order of the two tests matters: the sub path is entered in the set only when its group
    // is in the list. The insertion reports false for a path that is already there, which ends the
    // repeated attempt.
    if (std::find(kGroups.begin(), kGroups.end(), group) == kGroups.end() ||
        !_repairedBundles.insert(subPath).second)
        return;
    Log::Error(kTag, "[ResManager] " + subPath + " cannot be loaded; it is fetched again");
    DownloadManager::Instance().repairDownloadedFile(group, subPath, abName);
}

void ResManager::OnDownloadingError(bool abort, bool resume) {
    // Other downloads send the same event, and the waiting display is touched only while an island
    // repair is running.
    if (!handleLoadABErrorDownloading)
        return;
    auto& s = services();
    if (!s.showNetWaiting)
        return;
    // If both flags are set, abort wins and the display is hidden.
    if (abort)
        s.showNetWaiting(false);
    else if (resume)
        s.showNetWaiting(true);
}

// Gives back one reference and unloads the bundle when the last one is gone. An unknown key is
// ignored. The key must not be a reference to the registry's own key, because it is still read for
// the log after the entry has been erased.
void ResManager::ReleaseKey(const std::string& key, bool isThorough, bool dependency) {
    auto it = loadedAssetBundles.find(key);
    if (it == loadedAssetBundles.end())
        return;
    if (--it->second.referencedCount <= 0) {
        if (it->second.assetBundle)
            it->second.assetBundle->Unload(isThorough);
        loadedAssetBundles.erase(it);
        Log::Info(kTag, dependency ? "[ResManager] unload dependent asset: " + key + " success"
                                   : "[ResManager] unload asset: " + key + " success");
    } else {
        Log::Info(kTag, dependency ? "[ResManager] dependent asset: " + key +
                                         " ref count:" + std::to_string(it->second.referencedCount)
                                   : "[ResManager]asset: " + key + " ref count:" +
                                         std::to_string(it->second.referencedCount));
    }
}

// Undoes one load that was made with Deps::Take: one reference on each listed dependency and one
// on the bundle itself. Calls must match loads in number, so a bundle that was loaded three times
// needs three calls before it is unloaded.
void ResManager::UnloadAssetBundle(const std::string& abSubPath, bool isThorough) {
    // The early return also leaves the dependencies alone, so a persistent bundle keeps what it
    // needs.
    if (!loadedAssetBundles.contains(abSubPath) || persistentAbList.contains(abSubPath))
        return;
    auto slash = abSubPath.find_last_of('/');
    // Rebuilds the manifest key that the loader used: "UI/Shop.bdl" gives "shop.bdl". With another
    // spelling the dependencies would not be found and would keep their references.
    std::string abName =
        text::AsciiLower(slash == std::string::npos ? abSubPath : abSubPath.substr(slash + 1));
    for (const auto& dependency : Dependencies(abSubPath, abName, false))
        ReleaseKey(DependencyKey(dependency), isThorough, true);
    ReleaseKey(abSubPath, isThorough, false);
}

TemplatePtr ResManager::TemplateFrom(const BundlePtr& bundle, const std::string& prefabName) {
    if (!bundle)
        return nullptr;
    auto text = bundle->ReadText(prefabName);
    return text ? Template::Parse(prefabName, *text) : nullptr;
}

// Loads the bundle and then reads the template from it. If only the template is missing, the
// result is null but the bundle stays loaded with its reference taken. The log texts "asset1" and
// "asset2" tell a failed bundle from a missing template.
TemplatePtr ResManager::LoadPrefab(const std::string& assetName, const std::string& subPath,
                                   const std::string& prefabName, Deps deps, Source source) {
    auto bundle = LoadAssetsFromAB(subPath, assetName, deps, source);
    if (!bundle) {
        Log::Error(kTag, "[ResManager]Failed to load asset1:" + prefabName + ":" + assetName);
        return nullptr;
    }
    auto prefab = TemplateFrom(bundle, prefabName);
    if (!prefab)
        Log::Error(kTag, "[ResManager]Failed to load asset2:" + prefabName + ":" + assetName);
    return prefab;
}

void ResManager::LoadPrefabAsync(const std::string& assetName, const std::string& subPath,
                                 const std::string& prefabName, Deps deps, Source source,
                                 TemplateCallback action) {
    LoadABAsync(
        subPath, assetName, deps, source, [this, assetName, prefabName, action](BundlePtr bundle) {
            Log::Info(kTag, "LoadPrefabAsync: assetName=" + assetName +
                                ", ab is null = " + TrueFalse(bundle == nullptr));
            TemplatePtr prefab = TemplateFrom(bundle, prefabName);
            if (bundle) {
                Log::Info(kTag, std::string("OnLoadAssetAsync: ab is null = ") + TrueFalse(false) +
                                    ", req is null = " + TrueFalse(prefab == nullptr));
            }
            // A failed bundle was already logged on the way here, so just a missing template in a
            // loaded bundle is reported. The action receives null in both cases.
            if (bundle && !prefab) {
                std::string text =
                    "[ResManager]Failed to load asset:" + prefabName + ":" + assetName;
                Log::Error(kTag, text);
                ReportError("LoadABError", "LoadPrefabAsync : " + text, assetName);
            }
            if (action)
                action(prefab);
        });
}

// Takes the bundle name from the screen's folder and the template name from the file.
// "UI/Shop/ShopPanel.prefab" gives the folder "shop" and the template "ShopPanel", so screens in
// the same folder share a bundle.
ResLoader ResManager::LoadUI(const std::string& uiSubPath) {
    std::filesystem::path path(uiSubPath);
    std::string folder = text::AsciiLower(path.parent_path().filename().string());
    std::string prefabName = path.stem().string();
    std::string subPath;
    Source source = Source::Packaged;
    // Activity and special-offer screens are downloaded content and come from the cache; any other
    // path is looked up in the package under UIFolderPath.
    if (uiSubPath.starts_with(ActivityPath)) {
        subPath = ActivityPath + folder + ABPattern;
        source = Source::Cache;
    } else if (uiSubPath.starts_with(SpecialOfferPath)) {
        subPath = SpecialOfferPath + folder + ABPattern;
        source = Source::Cache;
    } else {
        subPath = UIFolderPath + folder + ABPattern;
    }
    // The sub path is filled in even when the template turns out to be null. It is the registry
    // key, so it can be passed to UnloadAssetBundle() as it stands.
    ResLoader loader{subPath, prefabName, nullptr};
    loader.PrefabObj = LoadPrefab(folder + ABPattern, subPath, prefabName, Deps::Take, source);
    return loader;
}

TemplatePtr ResManager::LoadScenePrefab(const std::string& UIName, const std::string& prefabName) {
    Log::Info(kTag, "$[ResManager] LoadScenePrefab (): " + prefabName);
    // The bundle name is put in lower case, while the template name keeps the caller's spelling
    // for the lookup inside the bundle.
    std::string abName = text::AsciiLower(UIName + ABPattern);
    return LoadPrefab(abName, UIFolderPath + abName, prefabName, Deps::Take, Source::Packaged);
}

TemplatePtr ResManager::LoadActivityPrefab(const std::string& activityName,
                                           const std::string& prefabName) {
    Log::Info(kTag, "$[ResManager] LoadActivityPrefab(): " + activityName);
    std::string abName = text::AsciiLower(activityName + ABPattern);
    auto prefab = LoadPrefab(abName, ActivityPath + abName, prefabName, Deps::Take, Source::Cache);
    return prefab;
}

TemplatePtr ResManager::LoadItemToActivityPrefab(const std::string& activityName,
                                                 const std::string& prefabName) {
    Log::Info(kTag, "$[ResManager] LoadItemToActivityPrefab(): " + activityName);
    // An activity's item bundle is separate from its main one: for "Fair" it is "fair_item" plus
    // ABPattern, under ExtraPath and not ActivityPath.
    std::string abName = text::AsciiLower(activityName + "_item" + ABPattern);
    return LoadPrefab(abName, ExtraPath + abName, prefabName, Deps::Take, Source::Cache);
}

TemplatePtr ResManager::LoadSpecialOfferPrefab(const std::string& specialOfferName,
                                               const std::string& prefabName) {
    Log::Info(kTag, "$[ResManager] LoadSpecialOfferPrefab(): " + specialOfferName);
    std::string abName = text::AsciiLower(specialOfferName + ABPattern);
    return LoadPrefab(abName, SpecialOfferPath + abName, prefabName, Deps::Take, Source::Cache);
}

TemplatePtr ResManager::loadShareAnimPrefab(const std::string& folderName,
                                            const std::string& prefabName) {
    std::string abName = text::AsciiLower(folderName + ABPattern);
    return LoadPrefab(abName, ShareAnimPath + abName, prefabName, Deps::Take, Source::Packaged);
}

void ResManager::LoadIslandPrefab(const std::string& islandName, bool isSlot,
                                  TemplateCallback action) {
    Log::Info(kTag,
              "$[ResManager] LoadIslandPrefab(): " + islandName + ", isSlot=" + TrueFalse(isSlot));
    // For "SunBay" with isSlot set, the template is "SunBay_slot" and the file is "sunbay_slot"
    // plus ABPattern in the folder "SunBay". The folder keeps its case; only the file name is
    // lowered.
    std::string prefabName = islandName + (isSlot ? "_slot" : "_island");
    std::string abName = text::AsciiLower(prefabName + ABPattern);
    // Goes through the asynchronous loader, which can download a broken island bundle again and
    // finish the same request, so the action may come much later.
    LoadPrefabAsync(abName, IslandFolderPath + islandName + "/" + abName, prefabName, Deps::Take,
                    Source::Cache, std::move(action));
}

// The shared path of the atlas loaders. As with templates, an atlas missing from a loaded bundle
// gives null and leaves the bundle's reference taken.
SpriteAtlasPtr ResManager::AtlasFrom(const std::string& subPath, Source source,
                                     const std::string& atlasName) {
    auto slash = subPath.find_last_of('/');
    // Without a slash the search gives npos, and adding 1 wraps it to 0, so the whole sub path
    // becomes the bundle name.
    auto bundle = LoadAssetsFromAB(subPath, subPath.substr(slash + 1), Deps::Take, source);
    if (!bundle) {
        Log::Error(kTag, "[ResManager]Failed to load asset bundle:" + subPath);
        return nullptr;
    }
    auto text = bundle->ReadText(atlasName);
    SpriteAtlasPtr atlas = text ? SpriteAtlas::Parse(atlasName, *text) : nullptr;
    if (!atlas)
        Log::Error(kTag, "[ResManager]Failed to load atlas:" + atlasName);
    return atlas;
}

// The cached bundles are written in lower case (as the prefab loaders read them), so the atlas
// loaders look for the same lower-case file and share the same registry entry.
SpriteAtlasPtr ResManager::LoadIslandIconAtlas(const std::string& islandName,
                                               const std::string& atlasName) {
    // The icons are in the island's slot bundle, so this adds a reference to the same registry
    // entry as loading the slot template does. Each of the two loads needs its own
    // UnloadSlotBundle().
    return AtlasFrom(
        IslandFolderPath + islandName + "/" + text::AsciiLower(islandName + "_slot" + ABPattern),
        Source::Cache, atlasName);
}

SpriteAtlasPtr ResManager::LoadActivitySpriteAtlas(const std::string& activityName) {
    // The atlas has the same fixed name in every activity bundle, unlike in the item bundles,
    // where it is named after the activity.
    return AtlasFrom(ActivityPath + text::AsciiLower(activityName + ABPattern), Source::Cache,
                     "activityAtlas.spriteatlas");
}

SpriteAtlasPtr ResManager::LoadItemToActivitySpriteAtlas(const std::string& activityName) {
    return AtlasFrom(ExtraPath + text::AsciiLower(activityName + "_item" + ABPattern),
                     Source::Cache, activityName + ".spriteatlas");
}

SpriteAtlasPtr ResManager::LoadRandomBoxSpriteAtlas(int boxId) {
    // Box 12 is read from "box_12" plus ABPattern, and its atlas is "box_12.spriteatlas".
    std::string id = std::to_string(boxId);
    return AtlasFrom(BoxPath + ("box_" + id + ABPattern), Source::Cache,
                     "box_" + id + ".spriteatlas");
}

SpriteAtlasPtr ResManager::LoadAtlas(const std::string& abName, const std::string& atlasName) {
    // No folder is added here, so abName has to contain the folder below the package root, without
    // the file ending.
    return AtlasFrom(abName + ABPattern, Source::Packaged, atlasName);
}

FontPtr ResManager::LoadFont(const std::string& abName, const std::string& fontName) {
    std::string subPath = UIFolderPath + abName + ABPattern;
    auto bundle = LoadAssetsFromAB(subPath, abName + ABPattern, Deps::Take, Source::Packaged);
    if (!bundle) {
        Log::Error(kTag, "[ResManager]Failed to load asset bundle:" + subPath);
        return nullptr;
    }
    // The ending is added here, so the caller passes the bare font name.
    auto bytes = bundle->ReadBytes(fontName + ".ttf");
    if (!bytes)
        return nullptr;
    return std::make_shared<const BinaryAsset>(BinaryAsset{fontName, std::move(*bytes)});
}

AudioClipPtr ResManager::LoadAudioClip(const std::string& abName, const std::string& audioName) {
    std::string subPath = AudioPath + abName + ABPattern;
    auto bundle = LoadAssetsFromAB(subPath, abName + ABPattern, Deps::Take, Source::Packaged);
    if (!bundle) {
        Log::Error(kTag, "[ResManager]Failed to load asset bundle:" + abName);
        return nullptr;
    }
    // The name is used as it stands, so unlike with LoadFont() the caller has to include any
    // ending.
    auto bytes = bundle->ReadBytes(audioName);
    if (!bytes)
        return nullptr;
    return std::make_shared<const BinaryAsset>(BinaryAsset{audioName, std::move(*bytes)});
}

std::optional<std::string> ResManager::LoadJsonConfigText(const std::string& configName) {
    // The name becomes part of a file path below, so a name that could lead out of the
    // configuration folder is refused.
    if (!ResUtil::IsSafeName(configName)) {
        Log::Error(kTag, "LoadJsonConfig(): refused name \"" + configName + "\"");
        return std::nullopt;
    }
    // A configuration file in the cache takes precedence over the packaged entry of the same name.
    // If it exists but cannot be read, the packaged one is used. The cached file has the ending
    // ".json", while the packaged entry is looked up without it.
    auto cached = PersistDataPath() / ConfigFolderPath / (configName + ".json");
    if (FileExists(cached)) {
        if (auto text = ResUtil::ReadFile(cached))
            return text;
        Log::Error(kTag, "LoadJsonConfig(): cannot read " + cached.string());
    }
    // The configuration bundle is loaded once and kept, not once per lookup. A bundle that
    // failed to load stays failed for the run: it is packaged with the client, so trying again
    // on every lookup would only repeat the same error.
    if (configBundleFailed)
        return std::nullopt;
    if (!configBundle) {
        std::string subPath = std::string(ConfigFolderPath) + ConfigsABName + ABPattern;
        configBundle = LoadAssetsFromAB(subPath, std::string(ConfigsABName) + ABPattern, Deps::Skip,
                                        Source::Packaged);
        if (!configBundle) {
            configBundleFailed = true;
            return std::nullopt;
        }
    }
    return configBundle->ReadText(configName);
}

std::optional<boost::json::value> ResManager::LoadJsonConfig(const std::string& configName) {
    auto text = LoadJsonConfigText(configName);
    if (!text)
        return std::nullopt;
    return json::ParseLarge(*text, kTag);  // tables run to megabytes
}

void ResManager::UnloadIslandBundle(const std::string& islandName) {
    // The registry is searched by this exact string, so it has to match the sub path that
    // LoadIslandPrefab() builds, with the folder's case kept and the file name lowered.
    UnloadAssetBundle(
        IslandFolderPath + islandName + "/" + text::AsciiLower(islandName + "_island.bdl"), true);
}

void ResManager::UnloadSlotBundle(const std::string& islandName) {
    UnloadAssetBundle(
        IslandFolderPath + islandName + "/" + text::AsciiLower(islandName + "_slot.bdl"), true);
}

// Looks for the same path that LoadIslandPrefab() would read. It tells that the file is there, not
// that it can be loaded.
bool ResManager::IsIslandPrefabExists(const std::string& islandName, bool isSlot) {
    std::string abName = text::AsciiLower(islandName + (isSlot ? "_slot" : "_island") + ABPattern);
    std::string sub = IslandFolderPath + islandName + "/" + abName;
    bool exist = Safe(sub, "IsIslandPrefabExists") && FileExists(PersistDataPath() / sub);
    Log::Info(kTag, "[ResManager] IsIslandPrefabExists(): " + islandName +
                        ", isSlot=" + TrueFalse(isSlot) + ", exist=" + TrueFalse(exist));
    return exist;
}

bool ResManager::IsSpecialOfferResExists(const std::string& specialOfferName) {
    std::string sub = SpecialOfferPath + text::AsciiLower(specialOfferName + ABPattern);
    bool exist = Safe(sub, "IsSpecialOfferResExists") && FileExists(PersistDataPath() / sub);
    Log::Info(kTag, "[ResManager] IsSpecialOfferResExists(): " + specialOfferName +
                        ", exist=" + TrueFalse(exist));
    return exist;
}

bool ResManager::IsDownloadResExist(const std::string& subPath) {
    bool exist = Safe(subPath, "IsDownloadResExist") && FileExists(PersistDataPath() / subPath);
    Log::Info(kTag,
              "[ResManager] IsDownloadResExist(): " + subPath + ", exist=" + TrueFalse(exist));
    return exist;
}

TemplatePtr ResManager::Cached(TemplatePtr& slot, const char* ui, const char* prefab) {
    // A failed load leaves the slot null, so the next call tries again; after a success the
    // template is reused without another load.
    if (!slot)
        slot = LoadScenePrefab(ui, prefab);
    return slot;
}

// Prepares the cache and then calls initOK, in one of three ways: nothing is copied in a
// development project, the packaged files are copied when the stored version is older than
// kResVersion, and otherwise the cache is used as it is. initOK runs within this call unless a
// file cannot be copied; then it waits for the retries.
void ResManager::Init(std::function<void()> initOK) {
    std::error_code ec;
    std::filesystem::create_directories(PersistDataPath(), ec);
    if (ec)
        Log::Error(kTag,
                   "Init(): cannot create " + PersistDataPath().string() + ": " + ec.message());
    auto& store = SettingsStore::Instance();
    if (ResUtil::GetRelativePath() && !ResUtil::SimulateMode()) {
        // The project's resources are read where they lie; nothing is copied into it.
        Log::Info(kTag, "[ResManager] Init Finished on the development package");
        if (initOK)
            initOK();
    } else if (store.GetInt("CopiedResVersion", -1) < kResVersion) {
        Log::Info(kTag, "Copying island res.");
        auto lines = std::make_shared<std::vector<std::string>>();
        if (auto list = ResUtil::ReadFile(DataPath() / "CopyingFileList")) {
            std::string line;
            for (char c : *list) {
                // Either character ends a line, so "\r\n" adds an empty line after each real one.
                // CopyNext() skips those.
                if (c == '\n' || c == '\r') {
                    lines->push_back(line);
                    line.clear();
                } else {
                    line += c;
                }
            }
            // The last line may have no line break after it and would otherwise be lost.
            lines->push_back(line);
        } else {
            Log::Warning(kTag, "Init(): the package has no CopyingFileList");
        }
        // The stored version is raised only in this callback, once the whole list has been worked
        // through and merged. If the program ends before that, the next start copies everything
        // again.
        CopyNext(lines, 0, [this, initOK] {
            Log::Info(kTag, "[ResManager] 111 Init Finished!");
            MergeVersionList();
            SettingsStore::Instance().SetInt("CopiedResVersion", kResVersion);
            SettingsStore::Instance().Save();
            if (initOK)
                initOK();
        });
    } else {
        Log::Info(kTag, "[ResManager] 333 Init Finished!");
        if (initOK)
            initOK();
    }
    RemoveOldLayout();
}

// Copies the listed files one after another, calling itself with the next index, and calls done
// after the last line. The list is shared so that a retry that fires later still has it.
void ResManager::CopyNext(std::shared_ptr<std::vector<std::string>> lines, size_t index,
                          std::function<void()> done) {
    while (index < lines->size() && (*lines)[index].find_first_not_of(" \t") == std::string::npos)
        ++index;
    if (index >= lines->size())
        return done();
    const std::string& line = (*lines)[index];
    // Only the part before "|" is the path: "Config/a.json|123" gives "Config/a.json". Without a
    // "|" the whole line is taken.
    std::string rel = line.substr(0, line.find('|'));
    // A refused line is passed over and not retried, since it would be refused each time and the
    // start would never finish.
    if (!Safe(rel, "Init"))
        return CopyNext(lines, index + 1, std::move(done));
    auto source = DataPath() / rel;
    auto destination = PersistDataPath() / rel;
    std::error_code ec;
    std::filesystem::create_directories(destination.parent_path(), ec);
    // Existing files are overwritten, so a newer package replaces older copies and a repeated run
    // does not stop at files it has already written.
    if (!ec)
        std::filesystem::copy_file(source, destination,
                                   std::filesystem::copy_options::overwrite_existing, ec);
    if (!ec) {
        Log::Info(kTag, "Write to: " + destination.string());
        return CopyNext(lines, index + 1, std::move(done));
    }
    Log::Error(kTag,
               "Copy Android Streaming files error: " + source.string() + ": " + ec.message());
    auto& s = services();
    // Resumes at the line that failed, so the files before it are not copied again. Until it
    // succeeds, done is not called.
    auto retry = _guard.Guard([this, lines, index, done] { CopyNext(lines, index, done); });
    std::string text = s.errorText ? s.errorText(90012) : "error 90012";
    if (s.notice)
        s.notice(text, retry);
    else
        _timers += Timer::Delay(5, retry);
}

// Enters the files that came with the package into the installed list. Both lists are read from
// the cache's version folder, so this runs after the copying. Packaged digests win and other
// entries stay: local {"a": "1", "b": "2"} and packaged {"a": "9"} in the same group give {"a":
// "9", "b": "2"}.
void ResManager::MergeVersionList() {
    auto versionDir = PersistDataPath() / projectVersionPath;
    std::error_code ec;
    std::filesystem::create_directories(versionDir, ec);
    auto inapp = ResUtil::ReadFile(versionDir / "inapp_local.version");
    // Without a packaged list there is nothing to merge, and local.version stays as it was.
    if (!inapp)
        return;
    auto packaged = json::Parse(*inapp, kTag);
    if (!packaged || !packaged->is_object()) {
        Log::Error(kTag, "MergeVersionList(): inapp_local.version is not a JSON object");
        return;
    }
    boost::json::object result;
    auto localPath = versionDir / "local.version";
    if (auto localText = ResUtil::ReadFile(localPath)) {
        auto local = json::Parse(*localText, kTag);
        if (local && local->is_object()) {
            result = local->get_object();
        } else {
            Log::Error(
                kTag,
                "MergeVersionList(): local.version unreadable; the packaged list replaces it");
        }
        for (const auto& [group, entries] : packaged->get_object()) {
            auto& target = result[group];
            // A group that is new to the local list starts as a null value and must become an
            // object before entries can be added.
            if (!target.is_object())
                target = boost::json::object{};
            if (!entries.is_object())
                continue;
            for (const auto& [path, digest] : entries.get_object())
                target.get_object()[path] = digest;
        }
    } else {
        result = packaged->get_object();
    }
    // The list is written to a temporary file that then takes the place of the real one, so a
    // failed write leaves the previous local.version in place.
    auto tmp = localPath;
    tmp += ".tmp";
    {
        // The stream lives in its own block so that the file is closed before it is renamed.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << json::Serialize(result);
        if (!out) {
            Log::Error(kTag, "MergeVersionList(): cannot write " + tmp.string());
            return;
        }
    }
    std::filesystem::rename(tmp, localPath, ec);
    if (ec)
        Log::Error(kTag, "MergeVersionList(): cannot replace " + localPath.string());
}

void ResManager::RemoveOldLayout() {
    auto& store = SettingsStore::Instance();
    if (store.GetInt("ClearOldRes", -1) > 0)
        return;
    auto base = DataFolder::Path();
    std::error_code ec;
    // An "Island" folder directly under the data folder is the sign of the earlier layout. Without
    // it none of the listed folders is touched. The present cache lies in its own subfolder and is
    // not affected.
    if (std::filesystem::is_directory(base / "Island", ec)) {
        for (const char* folder :
             {"Island", "IslandMapIcon", "Config", "Activity", "SpecialOffer", "Card"}) {
            std::filesystem::remove_all(base / folder, ec);
            if (ec)
                Log::Error(kTag, std::string("RemoveOldLayout(): cannot remove ") + folder);
        }
    }
    // A stored value above 0 ends later calls at the top. It is set even if a folder could not be
    // removed, so the removal is attempted in one run only.
    store.SetInt("ClearOldRes", 50);
    store.Save();
}

}  // namespace tolvaro
