/*
 * Runs one named job as two chained passes and an end step. The check pass asks the queued
 * downloaders one after another what they need and moves them to the fetch queue; the fetch pass
 * runs them in the same order; the end step copies the results into the cache, saves the record
 * and tells the callers. Both passes continue from callbacks that hold a weak pointer, so a late
 * answer cannot touch a destroyed task. Downloaders are to be added before start(), because an
 * empty check queue moves straight on to fetching.
 */
#include <utility>

#include "data/DownloaderTask.h"

#include <algorithm>
#include <set>

#include "data/CardDownloader.h"
#include "data/ComingSoonDownloader.h"
#include "data/CommonDownloader.h"
#include "data/DownloadManager.h"
#include "data/IslandDownloader.h"
#include "data/ResUtil.h"
#include "data/SingleDownloader.h"
#include "engine/Log.h"

namespace tolvaro {
namespace fs = std::filesystem;
namespace {
constexpr const char* kTag = "DownloaderTask";
}

DownloaderTask::DownloaderTask(std::string name, EndFn downloadEndCB, ProgressFn progressCB)
    : taskName(std::move(name)),
      tempPath(taskName + "_temp/"),
      _localVersion(LocalVersion::readFromLocal()),
      _versionPercent(DownloadManager::versionPercent) {
    _localVersion->setTaskController(this);
    AddCallbacks(std::move(downloadEndCB), std::move(progressCB));
}

// Defined here, where CommonDownloader is a complete type; the header only forward-declares it and
// could not destroy the unique_ptrs.
DownloaderTask::~DownloaderTask() = default;

// Empty functions are dropped here, so the loops that call the lists need no test.
void DownloaderTask::AddCallbacks(EndFn end, ProgressFn progress) {
    if (end)
        onDownloadEndCallback.push_back(std::move(end));
    if (progress)
        onProgressCallback.push_back(std::move(progress));
}

std::vector<DownloaderTask::EndFn> DownloaderTask::TakeEndCallbacks() {
    return std::exchange(onDownloadEndCallback, {});
}

std::vector<DownloaderTask::ProgressFn> DownloaderTask::TakeProgressCallbacks() {
    return std::exchange(onProgressCallback, {});
}

// The flag is set and the list moved out before any callback runs, so a callback that leads back
// here returns at once, and one that adds callers cannot disturb the loop.
void DownloaderTask::EndCallbacks(DownloadResult result, const std::string& error) {
    if (_ended)
        return;
    _ended = true;
    onProgressCallback.clear();
    for (EndFn& end : std::exchange(onDownloadEndCallback, {}))
        end(result, error);
}

void DownloaderTask::ReportProgress(float value) {
    // A callback may add callers; those hear the next report.
    const std::vector<ProgressFn> listeners = onProgressCallback;
    for (const ProgressFn& progress : listeners)
        progress(value);
}

void DownloaderTask::Add(std::unique_ptr<CommonDownloader> downloader) {
    downloader->init(*this);
    // The queue keeps a bare pointer while _downloaders owns the object, so the pointer is taken
    // before the move empties the unique_ptr. It stays valid when the vector grows, since only the
    // unique_ptrs move.
    checkQueue.push_back(downloader.get());
    _downloaders.push_back(std::move(downloader));
}

void DownloaderTask::addCommonCheck() {
    Add(std::make_unique<CommonDownloader>());
}

void DownloaderTask::addCardCheck() {
    Add(std::make_unique<CardDownloader>());
}

void DownloaderTask::addIslandCheck(const std::string& islandName, bool whole,
                                    const std::vector<std::string>& subFiles) {
    auto island = std::make_unique<IslandDownloader>();
    // The name must be set before Add, whose init() builds the path of the island's version file
    // from it.
    island->setIslandInfo(islandName, whole, subFiles);
    Add(std::move(island));
}

void DownloaderTask::addComingSoonCheck() {
    Add(std::make_unique<ComingSoonDownloader>());
}

void DownloaderTask::addSingleDownloadCheck(const ExternDownloadItem& downloadItem) {
    auto single = std::make_unique<SingleDownloader>();
    // Add's steps are spelled out here because the item is handed over after init() and before
    // queueing.
    single->init(*this);
    single->addCheckItemDic(downloadItem);
    checkQueue.push_back(single.get());
    _downloaders.push_back(std::move(single));
}

bool DownloaderTask::isWholeIsland(const std::string& islandName) const {
    return std::any_of(_downloaders.begin(), _downloaders.end(), [&](const auto& d) {
        auto* island = dynamic_cast<const IslandDownloader*>(d.get());
        return island && island->isWhole(islandName);
    });
}

void DownloaderTask::start() {
    NextCheck();
}

void DownloaderTask::NextCheck() {
    if (_stopped)
        return;
    if (checkQueue.empty()) {
        StartFetch();
        return;
    }
    CommonDownloader* downloader = checkQueue.front();
    checkQueue.pop_front();
    downloadQueue.push_back(downloader);
    // The task must already be owned by a shared_ptr: otherwise this pointer is empty and the
    // chain ends after the first check. A downloader may answer within the call, as an island with
    // a current cached version file does, so nothing that relies on the queues may follow it.
    std::weak_ptr<DownloaderTask> weak = weak_from_this();
    downloader->checkVersion([weak] {
        if (auto self = weak.lock())
            self->NextCheck();
    });
}

void DownloaderTask::StartFetch() {
    downloadIndex = 0;
    totalCount = 0;
    std::set<std::string> planned;
    // One set passes through the downloaders in queue order, and each count is read after that
    // downloader's KeepFirstListing, so the total reflects what the call left in its list.
    for (CommonDownloader* d : downloadQueue) {
        d->KeepFirstListing(planned);
        totalCount += d->getTotalCount();
    }
    if (totalCount == 0) {
        downloadQueue.clear();
        onDownloadFinish();
        return;
    }
    const fs::path temp = ResUtil::PersistDataPath() + tempPath;
    std::error_code ec;
    if (!fs::is_directory(temp, ec)) {
        fs::create_directories(temp, ec);
    } else {
        // Files of an earlier, interrupted run of this task count when their digest matches.
        for (auto it = fs::recursive_directory_iterator(temp, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_regular_file(ec))
                continue;
            // Keys are relative to the temporary folder and use forward slashes, the form of the
            // planned paths: "login_temp/Island/a/a.version" is stored as "Island/a/a.version".
            if (auto digest = ResUtil::Md5file(it->path()))
                downloadedMap[it->path().lexically_relative(temp).generic_string()] = *digest;
        }
    }
    NextFetch();
}

void DownloaderTask::NextFetch() {
    if (_stopped)
        return;
    if (downloadQueue.empty()) {
        onDownloadFinish();
        return;
    }
    CommonDownloader* downloader = downloadQueue.front();
    downloadQueue.pop_front();
    std::weak_ptr<DownloaderTask> weak = weak_from_this();
    downloader->startDownload([weak] {
        if (auto self = weak.lock())
            self->NextFetch();
    });
}

bool DownloaderTask::hasDownloaded(const std::string& filePath,
                                   const std::optional<std::string>& md5) const {
    // Without a digest a leftover file cannot be told from a stale or cut-off one, so it counts as
    // not downloaded.
    if (!md5 || md5->empty())
        return false;
    auto it = downloadedMap.find(filePath);
    return it != downloadedMap.end() && it->second == *md5;
}

void DownloaderTask::updateLocalVersion(const std::string& group, const std::string& filePath,
                                        const std::optional<std::string>& md5) {
    // This changes the task's copy in memory; the record on disk follows in SaveLocalVersion,
    // after the install, so a job that breaks off earlier leaves it alone.
    localVersionUpdate = true;
    _localVersion->setNewValue(group, filePath, md5);
    _changedEntries.emplace_back(group, filePath);
}

void DownloaderTask::updateDownloadIndex() {
    ++downloadIndex;
    float p = 0;
    // The files share what the manifest step left over. With 0.1 for the manifest, 3 of 6 files
    // give 0.1 + 0.5 * 0.9 = 0.55. The last file would give 1.0 but is held at 0.99, since full
    // progress is reported only after the install.
    if (totalCount > 0)
        p = _versionPercent + static_cast<float>(downloadIndex) / static_cast<float>(totalCount) *
                                  (1.0f - _versionPercent);
    ReportProgress(std::min(0.99f, p));
}

bool DownloaderTask::InstallFile(const std::string& relative) const {
    const std::string temp = ResUtil::PersistDataPath() + tempPath;
    auto from = ResUtil::JoinSafe(temp, relative, kTag);
    auto to = ResUtil::JoinSafe(ResUtil::PersistDataPath(), relative, kTag);
    if (!from || !to)
        return false;
    std::error_code ec;
    if (!fs::is_regular_file(*from, ec)) {
        Log::Error(kTag, "[DownloaderTask] " + taskName + ": " + relative +
                             " is missing from the temporary folder");
        return false;
    }
    // The copy goes to a name of its own and takes the file's name whole, so a copy that
    // breaks off never leaves half a file under the name the loaders read.
    fs::path part = *to;
    // Appends to the file name, so "a.bdl" becomes "a.bdl.installing" in the same folder and the
    // rename does not have to cross file systems.
    part += ".installing";
    if (!ResUtil::copyFile(*from, part))
        return false;
    fs::rename(part, *to, ec);
    if (ec) {
        // Logged before the clean-up, because remove() overwrites ec.
        Log::Error(kTag, "[DownloaderTask] " + taskName + ": cannot install " + relative + ": " +
                             ec.message());
        fs::remove(part, ec);
        return false;
    }
    return true;
}

std::optional<std::string> DownloaderTask::CopyPlanned() const {
    // Only what this run planned goes into the cache. The installed lists go last (a card
    // set's version file after its pictures, an island's list after its files), and nothing
    // after a failure, so a list never names a file that is not there.
    std::vector<std::string> files, lists;
    // "Island/a/a_island.bdl" goes to files and "Island/a/a.version" to lists. The extra outputs
    // are appended afterwards, so they are installed last of all.
    for (const auto& d : _downloaders)
        for (const CommonDownloader::DownloadItem& item : d->DownloadList())
            (item.filePath.ends_with(".version") ? lists : files).push_back(item.filePath);
    for (const auto& d : _downloaders)
        for (const std::string& extra : d->ExtraOutputs())
            lists.push_back(extra);
    // Nothing is rolled back: files installed before a failure stay in the cache, while the lists
    // and records that would name them are not yet written.
    for (const std::vector<std::string>* group : {&files, &lists})
        for (const std::string& relative : *group)
            if (!InstallFile(relative))
                return "cannot install " + relative;
    return std::nullopt;
}

bool DownloaderTask::SaveLocalVersion() const {
    // Another task may have finished (or a broken bundle been marked) since this one read the
    // record: only this task's own entries go into the record as it stands now.
    std::unique_ptr<LocalVersion> current = LocalVersion::readFromLocal();
    // A path changed twice is harmless, since both rounds write the same final value from the
    // task's copy.
    for (const auto& [group, path] : _changedEntries)
        current->setNewValue(group, path, _localVersion->getFileMd5(group, path));
    return current->saveToLocal();
}

void DownloaderTask::onDownloadFinish() {
    // removeTask may drop the last other reference to this task; this one keeps it alive until the
    // callbacks and the log line are done.
    auto keep = shared_from_this();
    if (std::optional<std::string> error = CopyPlanned()) {
        // The temporary folder keeps every fetched file for the next run, which installs them
        // without fetching them again; the installed records stay as they were.
        fail(*error);
        return;
    }
    // The record is saved after the copy, so it does not claim a file that failed to install, and
    // before the temporary folder goes, so a failed save still leaves the fetched files for the
    // next run.
    if (localVersionUpdate && !SaveLocalVersion()) {
        fail("cannot save " + LocalVersion::localVersionPath());
        return;
    }
    std::error_code ec;
    fs::remove_all(ResUtil::PersistDataPath() + tempPath, ec);
    if (ec)
        Log::Warning(
            kTag, "[DownloaderTask] " + taskName + ": the temporary folder stays: " + ec.message());
    ReportProgress(1.0f);
    // The task leaves the map before its callers are told, so a callback that asks for the same
    // name gets a new task instead of joining a finished one. The manager itself may already be
    // gone.
    if (DownloadManager::HasInstance())
        DownloadManager::Instance().removeTask(taskName, this);
    EndCallbacks(DownloadResult::Succeed, "");
    Log::Info(kTag, "[DownloaderTask] finish : " + taskName);
}

void DownloaderTask::fail(const std::string& error) {
    auto keep = shared_from_this();
    // Stopping comes first, so no downloader carries on while the callers hear of the error.
    stop();
    if (DownloadManager::HasInstance())
        DownloadManager::Instance().removeTask(taskName, this);
    Log::Error(kTag, "[DownloaderTask] failed : " + taskName + ": " + error);
    EndCallbacks(DownloadResult::Error, error);
}

void DownloaderTask::stop() {
    // Set before the downloaders are stopped, so a completion that arrives during the loop finds
    // NextCheck and NextFetch closed. The callers are not told here; that is left to EndCallbacks.
    _stopped = true;
    for (const auto& d : _downloaders)
        d->stopDownloadFile();
}

}  // namespace tolvaro
