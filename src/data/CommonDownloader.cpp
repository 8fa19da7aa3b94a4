/*
 * Takes a list of files through a chain of callbacks. init() fills checkList, checkVersion()
 * copies what differs from the installed list to downloadList, startDownload() fetches that list
 * file by file, and downloadOver() passes the new digests to the task. init() has to come first,
 * since the later steps use the task it stores. Fetches run through RunWithRetries(), which hands
 * over to handleDownloadError() when its tries are used up. Stopping sets a flag that these steps
 * check, and cancels the pending request, timer and notice.
 */
#include <algorithm>
#include <utility>

#include "data/CommonDownloader.h"

#include "core/EventManager.h"
#include "core/HttpConstants.h"
#include "core/Util.h"
#include "data/ConfigManager.h"
#include "data/DownloadError.h"
#include "data/DownloadHelper.h"
#include "data/DownloadLimits.h"
#include "data/DownloadManager.h"
#include "data/DownloadServices.h"
#include "data/DownloaderTask.h"
#include "data/ResUtil.h"
#include "data/TableManager.h"
#include "engine/Log.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "CommonDownloader";
constexpr int kNoticeCountdown = 5;

// The two flags are always opposite: abort when the player is about to be asked, resume just
// before the retry. The parameter lives on the stack, so listeners must not keep the pointer.
void RaiseDownloadingError(bool abort) {
    downloadError param;
    param.abort = abort;
    param.resume = !abort;
    EventManager::Instance().TriggerEvent(EventManager::Keys::DownloadingError, &param);
}

}  // namespace

CommonDownloader::~CommonDownloader() {
    stopDownloadFile();
}

void CommonDownloader::init(DownloaderTask& task) {
    taskController = &task;
    ProjectVersion* manifest = DownloadManager::Instance().getProjectVersion().get();
    if (!manifest)
        return;
    if (manifest->HasGroup(configGroup)) {
        AddCheckItem(configGroup, "Config/island_extra_" + TableManager::languageName() + ".json");
        AddCheckItem(configGroup, "Config/game_config.json");
    }
    const std::optional<DownloadServices::Player> player = downloadServices().CurrentPlayer();
    const int32_t island = player ? player->islandId : 0;
    if (island >= ConfigManager::Instance().cardOpenIsland()) {
        // Rows that share a box id are harmless, because AddCheckItem() lists a path once.
        if (const auto* chests = TableManager::getCardForChestCfg())
            for (const TableCardsForChest& row : *chests)
                AddCheckItem(boxGroup, "Box/box_" + std::to_string(row.boxId) + ".bdl");
    }
    addActivityChecks(*manifest);
}

void CommonDownloader::addActivityChecks(const ProjectVersion& manifest) {
    const DownloadServices& s = downloadServices();
    // Only what the manifest publishes: a bundle an event names but the server lacks would
    // fail the whole download.
    auto check = [this, &manifest](const std::string& group, const std::string& path) {
        if (!path.empty() && manifest.EntryMd5(group, path))
            AddCheckItem(group, path);
    };
    // The service hooks are optional; one that is not set contributes no files.
    if (s.openEventBundles)
        for (const std::vector<DownloadServices::Bundle>& bundles : s.openEventBundles())
            for (const DownloadServices::Bundle& bundle : bundles)
                check(bundle.group, bundle.path);
    if (!s.downloadRewardItems)
        return;
    for (const Item& item : s.downloadRewardItems()) {
        if (item.itemType == ItemType::Box)
            check("Box", "Box/box_" + std::to_string(item.itemId) + ".bdl");
        else if (item.itemType == ItemType::ItemToActivity && s.itemToActivityBundle)
            check("Extra", s.itemToActivityBundle(item.itemId));
    }
}

bool CommonDownloader::AddCheckItem(const std::string& group, const std::string& filePath) {
    ProjectVersion* manifest = DownloadManager::Instance().getProjectVersion().get();
    // Without a manifest entry both digest and size stay empty, and DigestMatches() then accepts
    // whatever content arrives.
    DownloadItem item{group, filePath,
                      manifest ? manifest->EntryMd5(group, filePath) : std::nullopt, true,
                      manifest ? manifest->EntrySize(group, filePath) : std::nullopt};
    return AddCheckItem(std::move(item));
}

bool CommonDownloader::AddCheckItem(DownloadItem item) {
    if (!ResUtil::IsSafeRelativePath(item.filePath)) {
        Log::Error(kTag, "refused file \"" + item.filePath + "\" of group " + item.group);
        return false;
    }
    // A box can be a card chest's and a reward's at once: it is fetched and installed once.
    const bool listed = std::any_of(checkList.begin(), checkList.end(),
                                    [&item](const auto& c) { return c.filePath == item.filePath; });
    // The first listing wins, and false tells the caller that checkList did not grow.
    if (listed)
        return false;
    checkList.push_back(std::move(item));
    return true;
}

void CommonDownloader::KeepFirstListing(std::set<std::string>& planned) {
    // insert() reports false for a path that is already planned, and that item goes. With A
    // planned and a list of A and B, B stays and the plan becomes A and B.
    std::erase_if(downloadList, [&planned](const DownloadItem& item) {
        return !planned.insert(item.filePath).second;
    });
    // The count has to follow the list, because FetchNext() uses it as the bound of its index.
    totalCount = static_cast<int>(downloadList.size());
}

void CommonDownloader::DecideFromLocalVersion() {
    // Starts from an empty list, so a repeated check does not add items twice.
    downloadList.clear();
    const LocalVersion& local = taskController->getLocalVersion();
    for (DownloadItem& item : checkList) {
        if (local.isSameMd5(item.group, item.filePath, item.md5)) {
            item.needDownload = false;
            continue;
        }
        downloadList.push_back(item);
    }
    totalCount = static_cast<int>(downloadList.size());
}

void CommonDownloader::checkVersion(std::function<void()> callback) {
    DecideFromLocalVersion();
    if (callback)
        callback();
}

std::string CommonDownloader::RoutineName(const std::string& filePath) const {
    return taskController->getTaskName() + "_" + filePath;
}

bool CommonDownloader::DigestMatches(const DownloadItem& item, const std::string& file) const {
    if (!item.md5 || item.md5->empty())
        return true;  // nothing to compare; the digest is computed when it is recorded
    // A file whose digest cannot be computed counts as a mismatch.
    auto digest = ResUtil::Md5file(file);
    return digest && *digest == *item.md5;
}

void CommonDownloader::startDownload(std::function<void()> callback) {
    downloadIndex = 0;
    FetchNext(std::move(callback));
}

void CommonDownloader::FetchNext(std::function<void()> callback) {
    // Passes over files the task already has and stops at the first one to fetch. They are skipped
    // in a loop, not by recursion, so a long run of them does not deepen the stack, and each still
    // counts as progress.
    while (true) {
        if (stopFlag)
            return;
        if (downloadIndex >= totalCount) {
            downloadOver(std::move(callback));
            return;
        }
        const DownloadItem& item = downloadList[static_cast<size_t>(downloadIndex)];
        if (!taskController->hasDownloaded(item.filePath, item.md5))
            break;
        ++downloadIndex;
        taskController->updateDownloadIndex();
    }
    // A copy, because the callbacks below outlive this call.
    const DownloadItem item = downloadList[static_cast<size_t>(downloadIndex)];
    auto dest = ResUtil::JoinSafe(ResUtil::PersistDataPath() + taskController->tempPath,
                                  item.filePath, kTag);
    const std::string url = HttpConstants::ResServerUrlBase() + item.filePath;
    Attempt attempt = [this, item, url, dest](auto done) {
        // A refused path is reported as a failed try, so it ends through the usual rounds and
        // error.
        if (!dest) {
            done(false, "Download " + item.filePath + " with error : refused path");
            return;
        }
        downloadingName = RoutineName(item.filePath);
        _request = DownloadHelper::DownloadFile(
            url, *dest,
            _guard.Guard([this, item, dest, done](DownloadResult result, const std::string& error) {
                // Cleared before done() runs, because done() can start the next file; clearing it
                // afterwards would wipe the handle of that new request.
                _request = {};
                if (result != DownloadResult::Succeed)
                    return done(false, error);
                if (!DigestMatches(item, dest->string())) {
                    // The error code overload keeps a failed removal from throwing; the try counts
                    // as failed either way.
                    std::error_code ec;
                    std::filesystem::remove(*dest, ec);
                    Log::Error(kTag, "the digest of " + item.filePath +
                                         " does not match the manifest; the file is dropped");
                    return done(false, "Download " + item.filePath +
                                           " with error : the file does not match its digest");
                }
                done(true, "");
            }),
            DownloadLimits::MaxBytes(item.filePath, item.size));
    };
    // The index moves only after success, so a file that keeps failing holds back the rest of the
    // list.
    RunWithRetries(std::move(attempt), [this, callback = std::move(callback)]() mutable {
        ++downloadIndex;
        taskController->updateDownloadIndex();
        FetchNext(std::move(callback));
    });
}

void CommonDownloader::FetchIntoMemory(const DownloadItem& item,
                                       std::function<void(const std::string&)> onBytes) {
    const std::string url = HttpConstants::ResServerUrlBase() + item.filePath;
    // Shared, because the attempt fills it and the success function reads it, and both are copied
    // from retry to retry.
    auto bytes = std::make_shared<std::string>();
    Attempt attempt = [this, item, url, bytes](auto done) {
        downloadingName = RoutineName(item.filePath);
        _request = DownloadHelper::DownloadBuffer(
            url,
            _guard.Guard([this, item, bytes, done](DownloadResult result,
                                                   const std::optional<std::string>& body,
                                                   const std::string& error) {
                _request = {};
                // A success without a body is treated as a failure too.
                if (result != DownloadResult::Succeed || !body)
                    return done(false, error);
                if (item.md5 && !item.md5->empty() && Util::getMd5(*body) != *item.md5) {
                    Log::Error(kTag,
                               "the digest of " + item.filePath + " does not match the manifest");
                    return done(false, "Download " + item.filePath +
                                           " with error : the file does not match its digest");
                }
                *bytes = *body;
                done(true, "");
            }),
            DownloadLimits::MaxBytes(item.filePath, item.size));
    };
    RunWithRetries(std::move(attempt), [this, item, bytes, onBytes = std::move(onBytes)] {
        // The fetch phase finds the copy and counts the file done without asking again.
        if (auto copy = ResUtil::JoinSafe(ResUtil::PersistDataPath() + taskController->tempPath,
                                          item.filePath, kTag))
            ResUtil::SaveFile(*copy, *bytes);
        onBytes(*bytes);
    });
}

// Makes up to fileAttempts tries per round, with `tries` counting from 0. With fileAttempts 3,
// failures at 0 and 1 each schedule another try after a pause, and the failure at 2 goes to
// handleDownloadError().
void CommonDownloader::RunWithRetries(Attempt attempt, std::function<void()> onSuccess, int tries) {
    if (stopFlag)
        return;
    attempt(_guard.Guard([this, attempt, onSuccess, tries](bool ok, const std::string& error) {
        // Checked again, because the downloader may have been stopped while the attempt was under
        // way.
        if (stopFlag)
            return;
        if (ok) {
            // Only failed rounds in a row count against the limit; one fetched file clears them.
            _errorRounds = 0;
            onSuccess();
            return;
        }
        const DownloadManager::RetryPolicy& policy = DownloadManager::retryPolicy();
        if (tries + 1 < policy.fileAttempts) {
            const double pause = policy.PauseBefore(tries + 1);
            _retryTimer = Timer::Delay(pause, [this, attempt, onSuccess, tries] {
                RunWithRetries(attempt, onSuccess, tries + 1);
            });
            return;
        }
        // The next round starts again at try 0. `attempt` and `onSuccess` are copied, not moved,
        // because the timer branch needs them as well.
        handleDownloadError([this, attempt, onSuccess] { RunWithRetries(attempt, onSuccess, 0); },
                            error);
    }));
}

void CommonDownloader::handleDownloadError(std::function<void()> retry, const std::string& error) {
    const DownloadManager::RetryPolicy& policy = DownloadManager::retryPolicy();
    // With errorRounds 2, the first and second failed rounds are retried and the third ends the
    // task. At 3 tries a round, that makes 9 tries for one file.
    if (++_errorRounds > policy.errorRounds) {
        Log::Error(kTag,
                   "giving up after " + std::to_string(policy.errorRounds) + " rounds: " + error);
        taskController->fail(error);  // may destroy this downloader: nothing may follow
        return;
    }
    // No event and no notice for a silent task; it just waits and tries again.
    if (taskController->IsSilent()) {
        _retryTimer = Timer::Delay(policy.silentRetrySeconds, std::move(retry));
        return;
    }
    RaiseDownloadingError(true);
    // Guarded, because the notice can outlive this downloader. The resume event goes out before
    // the retry, also when the timer below runs this function, so the abort event raised above
    // gets its counterpart.
    auto resume = _guard.Guard([retry = std::move(retry)] {
        RaiseDownloadingError(false);
        retry();
    });
    const DownloadServices& s = downloadServices();
    std::function<void()> close =
        s.retryNotice ? s.retryNotice(error, resume, kNoticeCountdown) : nullptr;
    if (!close) {
        // Nobody can answer a notice that did not open; the download goes on in the silent
        // rhythm, so its rounds still run out and the task still ends.
        _retryTimer = Timer::Delay(policy.silentRetrySeconds, resume);
        return;
    }
    // Kept so that stopDownloadFile() can close a notice that is still open.
    _closeNotice = std::move(close);
}

void CommonDownloader::downloadOver(std::function<void()> callback) {
    const LocalVersion& local = taskController->getLocalVersion();
    for (const DownloadItem& item : downloadList) {
        // Pictures named by a version file are not recorded one by one: the version file itself is
        // recorded, and its cached copy is what the next check compares. Digests that already
        // match need no update.
        if (item.group == subVersionGroup || local.isSameMd5(item.group, item.filePath, item.md5))
            continue;
        taskController->updateLocalVersion(item.group, item.filePath, item.md5);
    }
    if (callback)
        callback();
}

void CommonDownloader::stopDownloadFile() {
    // Set first, so that a callback set off by the steps below finds the downloader stopped.
    // Nothing in this class clears the flag: after a stop, startDownload() returns without calling
    // back.
    stopFlag = true;
    _request.Stop();
    _retryTimer.Cancel();
    // The member is emptied before the call, so a second stop, such as the one from the
    // destructor, does not close the notice twice.
    if (_closeNotice)
        std::exchange(_closeNotice, nullptr)();
}

}  // namespace tolvaro
