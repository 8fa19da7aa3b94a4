/*
 * Runs content downloads as named tasks. A check first passes Gate, which makes sure a manifest is
 * held, and then either joins the task already in downloaderTaskMap under its name or builds,
 * stores and starts a new one. The names are "login", "common", the island's name or one chosen
 * for a specific set of files. Repairs mark the local record of a bad file and fetch it again with
 * the manifest already held. Release stops everything before it ends the callbacks still waiting.
 */
#include <utility>

#include "data/DownloadManager.h"

#include <algorithm>

#include "core/EventManager.h"
#include "data/ConfigManager.h"
#include "data/DownloadServices.h"
#include "data/DownloaderTask.h"
#include "data/IslandDownloader.h"
#include "data/LocalVersion.h"
#include "data/ResUtil.h"
#include "data/SingleDownloader.h"
#include "engine/Log.h"
#include "model/Item.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "DownloadManager";
// The server-side tutorial ends after this many spins; until then the packaged content does.
constexpr int32_t kTutorialSpins = 17;
constexpr const char* kStopped = "the download was stopped";

}  // namespace

double DownloadManager::timeout = 60;

// One policy shared by all callers and created on first use; a change made through the reference
// holds for later reads.
DownloadManager::RetryPolicy& DownloadManager::retryPolicy() {
    static RetryPolicy policy;
    return policy;
}

// Doubles the pause with each failed try up to the maximum. With a first pause of 2 and a maximum
// of 10, tries 1 to 4 give 2, 4, 8 and 10. The loop ends once the maximum is reached, so a large
// count does not keep doubling.
double DownloadManager::RetryPolicy::PauseBefore(int failedTries) const {
    double pause = firstPauseSeconds;
    for (int i = 1; i < failedTries && pause < maxPauseSeconds; ++i)
        pause *= 2;
    return std::min(pause, maxPauseSeconds);
}

// Progress reaches 1 before the end callback runs; on failure it stays where it was. Either
// callback may be null.
void DownloadManager::onFinish(DownloadResult result, const std::string& error, const EndFn& end,
                               const ProgressFn& progress) {
    if (result == DownloadResult::Succeed && progress)
        progress(1.0f);
    if (end)
        end(result, error);
}

// An empty digest is ignored, so it cannot wipe the latest one known.
void DownloadManager::setRemoteVersionMd5(const std::string& versionMd5) {
    if (!versionMd5.empty())
        ProjectVersion::setLatestMd5(versionMd5);
}

// Runs next at once when a manifest is held, no fresh one is asked for and nobody is waiting.
// Otherwise the request queues behind a single manifest fetch. While others wait, even a request
// content with the old manifest queues, so it works with the result of the running fetch. Here end
// is called only when the fetch fails; on success next takes over and must report the end itself.
void DownloadManager::Gate(EndFn end, ProgressFn progress, std::function<void()> next, bool fresh) {
    if (_projectVersion && !fresh && _manifestWaiters.empty()) {
        if (progress)
            progress(versionPercent);
        next();
        return;
    }
    // Queued before the request starts, so the completion handler finds this waiter in the list.
    _manifestWaiters.push_back({std::move(end), std::move(progress), std::move(next)});
    if (_manifestWaiters.size() > 1)
        return;  // joins the fetch that runs
    _manifestRequest = ProjectVersion::init(
        [this](ProjectVersion::Ptr version, DownloadResult result, const std::string& error) {
            _manifestRequest = {};
            // The list is emptied before any callback runs. A callback that enters Gate again then
            // works on a new list instead of changing the one being walked.
            std::vector<Waiter> waiters = std::exchange(_manifestWaiters, {});
            if (result == DownloadResult::Succeed && version) {
                _projectVersion = version;
                setRemoteVersionMd5(version->md5);
                for (Waiter& w : waiters) {
                    if (w.progress)
                        w.progress(versionPercent);
                    w.next();
                }
                return;
            }
            // A manifest held from before stays in place; only the requests that waited for this
            // fetch fail.
            Log::Error(kTag, "the manifest could not be had: " + error);
            for (Waiter& w : waiters)
                onFinish(DownloadResult::Error, error, w.end, w.progress);
        });
}

// Needs a player with more than 17 spins: 17 is still closed, 18 may be open. After that either
// the island must have reached the card feature's, for example island 3 with a threshold of 3, or
// an event must have bundles open. An unset event hook counts as none.
bool DownloadManager::checkDownloadOpen() const {
    const DownloadServices& s = downloadServices();
    const std::optional<DownloadServices::Player> player = s.CurrentPlayer();
    if (!player || player->spinCount <= kTutorialSpins)
        return false;
    if (player->islandId >= ConfigManager::Instance().cardOpenIsland())
        return true;
    return s.openEventBundles && !s.openEventBundles().empty();
}

void DownloadManager::downloadAll(EndFn onDownloadEnd, ProgressFn onProgress, bool fromLogin) {
    Log::Info(kTag, "[DownloadManager] downloadAll -- ");
    if (!checkDownloadOpen()) {
        // Closed downloads count as success with nothing fetched, so the caller sees full progress
        // and carries on.
        onFinish(DownloadResult::Succeed, "", onDownloadEnd, onProgress);
        return;
    }
    // The callbacks are copied into the lambda because Gate needs its own copies for a failed
    // manifest.
    auto next = [this, onDownloadEnd, onProgress] { checkLocalVersion(onDownloadEnd, onProgress); };
    // A login asks for a new manifest even when one is held from earlier in the run.
    Gate(onDownloadEnd, onProgress, std::move(next), fromLogin || !_projectVersion);
}

// Replaces an entry of the same name. The key is the task's own name, which is also what
// removeTask must be given.
void DownloadManager::Store(const std::shared_ptr<DownloaderTask>& task) {
    downloaderTaskMap[task->getTaskName()] = task;
}

// Joins a running login task, whose checks were fixed when it was built; a joining caller does not
// add the current player's island to it.
void DownloadManager::checkLocalVersion(EndFn end, ProgressFn progress) {
    if (auto it = downloaderTaskMap.find("login"); it != downloaderTaskMap.end()) {
        it->second->AddCallbacks(std::move(end), std::move(progress));
        return;
    }
    auto task = std::make_shared<DownloaderTask>("login", std::move(end), std::move(progress));
    task->SetFullDownload(true);
    task->addCommonCheck();
    task->addCardCheck();
    const std::optional<DownloadServices::Player> player = downloadServices().CurrentPlayer();
    // Without a player or with an unusable island name the island check is left out, while the
    // common and card checks still run.
    if (player && ResUtil::IsSafeName(player->islandName))
        task->addIslandCheck(player->islandName, true, {});
    if (player && player->reachedMaxIsland)
        task->addComingSoonCheck();
    // Stored before it starts, so a request arriving during start joins it and removeTask can find
    // it.
    Store(task);
    task->start();
}

void DownloadManager::checkUpdateInGame(EndFn onDownloadEnd, ProgressFn onProgress) {
    Log::Info(kTag, "checkUpdateInGame --- ");
    auto next = [this, onDownloadEnd, onProgress] {
        _checkUpdateInGame(onDownloadEnd, onProgress);
    };
    Gate(onDownloadEnd, onProgress, std::move(next), false);
}

// Uses its own name, so it does not join a running "login" task. Joining a running "common" task
// leaves that task's silent setting alone.
void DownloadManager::_checkUpdateInGame(EndFn end, ProgressFn progress) {
    if (auto it = downloaderTaskMap.find("common"); it != downloaderTaskMap.end()) {
        it->second->AddCallbacks(std::move(end), std::move(progress));
        return;
    }
    auto task = std::make_shared<DownloaderTask>("common", std::move(end), std::move(progress));
    task->addCommonCheck();
    task->SetSilent(true);
    Store(task);
    task->start();
}

void DownloadManager::checkTargetIslandRes(int32_t islandId, const std::string& islandName,
                                           IslandPart part,
                                           const std::vector<std::string>& subFiles,
                                           EndFn onDownloadEnd, ProgressFn onProgress,
                                           Retry retry) {
    Log::Info(kTag, "[DownloadManager] download island -- " + islandName + " (" +
                        std::to_string(islandId) + ")");
    // The name becomes part of file paths and the key of the task, so it is checked before
    // anything is queued.
    if (!ResUtil::IsSafeName(islandName)) {
        Log::Error(kTag, "checkTargetIslandRes(): refused island name \"" + islandName + "\"");
        onFinish(DownloadResult::Error, "refused island name " + islandName, onDownloadEnd,
                 onProgress);
        return;
    }
    // A request for part of an island that lists no files is widened to the whole island.
    const bool wholeIsland = part == IslandPart::Whole || subFiles.empty();
    const bool silent = retry == Retry::Quiet;
    auto next = [this, islandName, wholeIsland, subFiles, onDownloadEnd, onProgress, silent] {
        checkIsland(islandName, wholeIsland, subFiles, onDownloadEnd, onProgress, silent);
    };
    Gate(onDownloadEnd, onProgress, std::move(next), false);
}

// Asks for the listed files only and is not silent. The list is passed on as it is, but
// checkIsland still widens the request if another task for this island is running.
void DownloadManager::checkIslandABResOnLoadABError(const std::string& islandName,
                                                    const std::vector<std::string>& subFiles,
                                                    EndFn onDownloadEnd, ProgressFn onProgress) {
    Log::Info(kTag, "[DownloadManager] download island -- " + islandName);
    if (!ResUtil::IsSafeName(islandName)) {
        Log::Error(kTag,
                   "checkIslandABResOnLoadABError(): refused island name \"" + islandName + "\"");
        onFinish(DownloadResult::Error, "refused island name " + islandName, onDownloadEnd,
                 onProgress);
        return;
    }
    auto next = [this, islandName, subFiles, onDownloadEnd, onProgress] {
        checkIsland(islandName, false, subFiles, onDownloadEnd, onProgress, false);
    };
    Gate(onDownloadEnd, onProgress, std::move(next), false);
}

// Keeps one task per island. A running whole-island task covers any request and is joined; a
// running partial one is replaced by a whole-island task that serves both sets of callers. With
// none running, the request starts as asked.
void DownloadManager::checkIsland(const std::string& islandName, bool whole,
                                  const std::vector<std::string>& subFiles, EndFn end,
                                  ProgressFn progress, bool silent) {
    std::vector<EndFn> oldEnds;
    std::vector<ProgressFn> oldProgress;
    if (auto it = downloaderTaskMap.find(islandName); it != downloaderTaskMap.end()) {
        // The map keeps this task alive until Store replaces the entry below, so its callbacks
        // must be taken before that.
        DownloaderTask& running = *it->second;
        if (running.isWholeIsland(islandName)) {
            running.AddCallbacks(std::move(end), std::move(progress));
            // The latest request decides whether the shared task is silent.
            running.SetSilent(silent);
            return;
        }
        // A second, different request for the island: the running one makes way for a whole
        // one that ends both callers.
        running.stop();
        // Taken out after the stop and handed to the new task, so the earlier callers are answered
        // by the replacement.
        oldEnds = running.TakeEndCallbacks();
        oldProgress = running.TakeProgressCallbacks();
        whole = true;
    }
    auto task = std::make_shared<DownloaderTask>(islandName, std::move(end), std::move(progress));
    task->addIslandCheck(islandName, whole, whole ? std::vector<std::string>{} : subFiles);
    task->SetSilent(silent);
    // Callbacks are paired by position; an end callback without a progress partner gets null.
    for (size_t i = 0; i < oldEnds.size(); ++i)
        task->AddCallbacks(std::move(oldEnds[i]),
                           i < oldProgress.size() ? oldProgress[i] : nullptr);
    Store(task);
    task->start();
}

void DownloadManager::checkSpecificUpdate(EndFn onDownloadEnd, ProgressFn onProgress,
                                          const ExternDownloadItem& downloadItem,
                                          const std::string& taskName) {
    Log::Info(kTag, "checkSpecificUpdate --- " + taskName);
    if (!ResUtil::IsSafeName(taskName)) {
        Log::Error(kTag, "checkSpecificUpdate(): refused task name \"" + taskName + "\"");
        onFinish(DownloadResult::Error, "refused task name " + taskName, onDownloadEnd, onProgress);
        return;
    }
    // The item and the name are captured by value, since Gate may run this long after the call has
    // returned.
    auto next = [this, onDownloadEnd, onProgress, downloadItem, taskName] {
        _checkSpecificUpdate(onDownloadEnd, onProgress, downloadItem, taskName);
    };
    Gate(onDownloadEnd, onProgress, std::move(next), false);
}

// Joining goes by name alone and the item of a joining caller is not looked at. A task name must
// therefore stand for one fixed set of files.
void DownloadManager::_checkSpecificUpdate(EndFn end, ProgressFn progress,
                                           const ExternDownloadItem& item,
                                           const std::string& taskName) {
    if (auto it = downloaderTaskMap.find(taskName); it != downloaderTaskMap.end()) {
        it->second->AddCallbacks(std::move(end), std::move(progress));
        return;
    }
    auto task = std::make_shared<DownloaderTask>(taskName, std::move(end), std::move(progress));
    task->addSingleDownloadCheck(item);
    Store(task);
    task->start();
}

// A box with id 7 gives the bundle "Box/box_7.bdl" in group "Box" and the task "Box_7". Activity
// items get their path from a service hook, and an unset hook gives an empty path, as other item
// types do.
void DownloadManager::downloadItemResInGame(const Item& item, std::function<void()> callback) {
    ExternDownloadItem files;
    std::string taskName;
    const std::string bundle =
        item.itemType == ItemType::Box ? "Box/box_" + std::to_string(item.itemId) + ".bdl"
        : item.itemType == ItemType::ItemToActivity && downloadServices().itemToActivityBundle
            ? downloadServices().itemToActivityBundle(item.itemId)
            : std::string();
    if (bundle.empty()) {
        Log::Info(kTag, "downloadItemResInGame(): no bundle for item type " +
                            std::to_string(static_cast<int>(item.itemType)) + " id " +
                            std::to_string(item.itemId));
        // Nothing to fetch still calls back, so the caller is not left waiting.
        if (callback)
            callback();
        return;
    }
    const bool isBox = item.itemType == ItemType::Box;
    files.addDownloadItem(isBox ? "Box" : "Extra", bundle);
    taskName = (isBox ? "Box_" : "ItemToActivity_") + std::to_string(item.itemId);
    // The result is dropped: the callback says that the attempt is over, not that the bundle is
    // present.
    checkSpecificUpdate(
        [callback = std::move(callback)](DownloadResult, const std::string&) {
            if (callback)
                callback();
        },
        nullptr, files, taskName);
}

void DownloadManager::checkActivitySubResExist(
    int32_t activityId, const std::vector<std::string>& boxPaths,
    const std::vector<std::string>& itemToActivityPaths) {
    Log::Info(kTag, "checkActivitySubResExist --- activityID : " + std::to_string(activityId));
    // Without a manifest there is nothing to compare with, and this check does not fetch one.
    if (!_projectVersion)
        return;
    auto local = LocalVersion::readFromLocal();
    // A group the manifest lacks counts as unchanged; otherwise one path with a differing digest
    // is enough.
    auto differs = [&](const char* group, const std::vector<std::string>& paths) {
        if (!_projectVersion->HasGroup(group))
            return false;
        return std::any_of(paths.begin(), paths.end(), [&](const std::string& path) {
            return !local->isSameMd5(group, path, _projectVersion->EntryMd5(group, path));
        });
    };
    if (!differs("Box", boxPaths) && !differs("Extra", itemToActivityPaths))
        return;
    // The event fires after failure as well. The instance check covers an event manager already
    // released by the time the download ends.
    checkUpdateInGame(
        [](DownloadResult, const std::string&) {
            if (EventManager::HasInstance())
                EventManager::Instance().TriggerEvent(
                    EventManager::Keys::MultiTiersPackDownloadOver);
        },
        nullptr);
}

// Overwrites the recorded digest with the reset mark, so the record no longer vouches for the
// file. Island files are marked in the island's installed list and in its version entry. Files of
// other groups are marked only if a non-empty digest is on record, so no entry is invented for a
// file that was not downloaded.
void DownloadManager::resetLocalVersion(const std::string& downloadGroup,
                                        const std::string& subPath, const std::string& abName) {
    auto local = LocalVersion::readFromLocal();
    if (downloadGroup == "Island") {
        // The island is the folder the file lives in; a name cut from the bundle name at its
        // first "_" would miss islands whose names hold one.
        std::string island = abName.substr(0, abName.find('_'));
        if (subPath.starts_with("Island/")) {
            // The search starts after the 7 characters of "Island/". For "Island/snow_peak/a.bdl"
            // the next slash is at 16, so 9 characters from 7 give "snow_peak". A path without a
            // second slash keeps the name cut from the bundle.
            const size_t end = subPath.find('/', 7);
            if (end != std::string::npos)
                island = subPath.substr(7, end - 7);
        }
        if (ResUtil::IsSafeName(island) && ResUtil::IsSafeRelativePath(subPath)) {
            const std::string installedPath = IslandDownloader::InstalledListPath(island);
            // The mark goes in also when the island has no list yet (a bundle that came with
            // the package): it is what tells the repair to fetch the file even where a present
            // file would otherwise be kept.
            if (auto file = ResUtil::JoinSafe(ResUtil::PersistDataPath(), installedPath, kTag)) {
                // A missing or unreadable list starts as an empty object, which then holds just
                // this mark.
                const std::optional<std::string> text = ResUtil::ReadFile(*file);
                auto doc = text ? json::Parse(*text, kTag) : std::nullopt;
                json::object installed =
                    doc && doc->is_object() ? doc->get_object() : json::object{};
                installed[subPath] = LocalVersion::kErrorToReset;
                ResUtil::SaveFileReplacing(*file, json::Serialize(installed));
            }
            local->setNewValue("Island", IslandDownloader::VersionPath(island),
                               std::string(LocalVersion::kErrorToReset));
        } else {
            Log::Error(kTag, "resetLocalVersion(): refused " + subPath);
        }
    } else if (!downloadGroup.empty() && ResUtil::IsSafeRelativePath(subPath) &&
               !local->getFileMd5(downloadGroup, subPath).value_or(std::string()).empty()) {
        // Any other downloaded file is its own entry.
        local->setNewValue(downloadGroup, subPath, std::string(LocalVersion::kErrorToReset));
    }
    local->saveToLocal();
}

void DownloadManager::repairDownloadedFile(const std::string& downloadGroup,
                                           const std::string& subPath, const std::string& abName) {
    if (!ResUtil::IsSafeName(downloadGroup) || !ResUtil::IsSafeRelativePath(subPath)) {
        Log::Error(kTag, "repairDownloadedFile(): refused " + subPath);
        return;
    }
    // The mark is saved before the manifest is consulted, so it remains for a later download even
    // when no fetch can start now.
    resetLocalVersion(downloadGroup, subPath, abName);
    // Works only with a manifest already held and does not go through Gate to get one.
    if (!_projectVersion || !_projectVersion->EntryMd5(downloadGroup, subPath)) {
        Log::Warning(kTag, "repairDownloadedFile(): " + subPath +
                               " waits for the next download that lists it");
        return;
    }
    // Slashes are flattened to make a single name: "Box/box_7.bdl" becomes "repair_Box_box_7.bdl".
    // A second repair of the same file then joins the first.
    std::string taskName = "repair_" + subPath;
    std::replace(taskName.begin(), taskName.end(), '/', '_');
    Log::Info(kTag, "repairDownloadedFile(): fetching " + subPath + " again");
    ExternDownloadItem item;
    item.addDownloadItem(downloadGroup, subPath);
    // The task may already be gone from the map when this returns, which is why it is looked up
    // again and tested before being made silent.
    _checkSpecificUpdate(
        [subPath](DownloadResult result, const std::string& error) {
            if (result == DownloadResult::Succeed)
                Log::Info(kTag, "repairDownloadedFile(): " + subPath + " is whole again");
            else
                Log::Error(kTag, "repairDownloadedFile(): " + subPath + ": " + error);
        },
        nullptr, item, taskName);
    // Nobody waits on a notice for a bundle the player did not ask for.
    if (DownloaderTask* task = FindTask(taskName))
        task->SetSilent(true);
}

// Answers from the manifest held and does not fetch one; with none held the result is empty.
std::optional<std::string> DownloadManager::getRemoteFileMd5(const std::string& group,
                                                             const std::string& filePath) const {
    if (!_projectVersion)
        return std::nullopt;
    return _projectVersion->EntryMd5(group, filePath);
}

// The map owns the task, so the pointer is good only until the entry is removed or replaced. Use
// it at once and do not keep it.
DownloaderTask* DownloadManager::FindTask(const std::string& taskName) const {
    auto it = downloaderTaskMap.find(taskName);
    return it == downloaderTaskMap.end() ? nullptr : it->second.get();
}

// The pointer is compared as well as the name: a task that was replaced, as checkIsland does, must
// not remove its successor when it reports late.
void DownloadManager::removeTask(const std::string& taskName, const DownloaderTask* task) {
    auto it = downloaderTaskMap.find(taskName);
    if (it != downloaderTaskMap.end() && it->second.get() == task)
        downloaderTaskMap.erase(it);
}

// Does nothing when no instance exists, since asking for one here could create it.
void DownloadManager::Release() {
    if (!HasInstance())
        return;
    DownloadManager& self = Instance();
    // Stopped first, because its completion handler holds a pointer to this object.
    self._manifestRequest.Stop();
    std::vector<Waiter> waiters = std::exchange(self._manifestWaiters, {});
    // Moving the tasks into a local map keeps them alive after the singleton is gone, so their
    // callbacks can still be ended below.
    std::map<std::string, std::shared_ptr<DownloaderTask>> tasks =
        std::exchange(self.downloaderTaskMap, {});
    for (auto& [name, task] : tasks)
        task->stop();
    // The instance goes before any caller is told. A callback that starts a new download then
    // cannot add to the maps being torn down.
    Singleton<DownloadManager>::Release();
    for (Waiter& w : waiters)
        onFinish(DownloadResult::Error, kStopped, w.end, w.progress);
    // Callers still attached to a task get an error, as the manifest waiters do, so none is left
    // waiting.
    for (auto& [name, task] : tasks)
        task->EndCallbacks(DownloadResult::Error, kStopped);
}

}  // namespace tolvaro
