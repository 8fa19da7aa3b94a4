#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "data/DownloadResult.h"
#include "data/ProjectVersion.h"
#include "engine/Http.h"

namespace tolvaro {

class DownloaderTask;
class ExternDownloadItem;
struct Item;

// The one way content comes from the content server into the cache. Each request becomes a
// named task; a request for a running task joins it. Every entry point that takes callbacks
// ends each caller exactly once: with success, or with the error of a manifest that could not
// be had, of a file that kept failing, or of a release that stopped the task.
class DownloadManager : public Singleton<DownloadManager> {
  public:
    using EndFn = std::function<void(DownloadResult, const std::string& error)>;
    using ProgressFn = std::function<void(float)>;

    // Seconds without a byte after which a file, buffer or image download fails. There is no
    // limit on a transfer that keeps moving: a large file on a slow link takes what it needs.
    static double timeout;
    // The share of the progress given to obtaining the manifest.
    static constexpr float versionPercent = 0.1f;

    // How often a failing file is asked for again. A file gets `fileAttempts` tries with pauses
    // of firstPauseSeconds, twice that, ... up to maxPauseSeconds (by default about a minute in
    // all, so a content server that is down for a while is waited for); each try continues
    // from the bytes the last one kept. Then an error round: a silent task waits
    // silentRetrySeconds, others show the error and wait for the player. After `errorRounds`
    // rounds the task ends with the error.
    struct RetryPolicy {
        int fileAttempts = 7;
        double firstPauseSeconds = 1.0;
        double silentRetrySeconds = 5.0;
        int errorRounds = 6;
        double maxPauseSeconds = 30.0;

        // The pause before the try after `failedTries` failed ones (1 for the first retry).
        double PauseBefore(int failedTries) const;
    };
    static RetryPolicy& retryPolicy();

    // Task "login": configuration, cards, the player's island (and the coming-soon one after
    // the last island). Before the tutorial is over, and while nothing is open for download,
    // it reports full progress and success at once.
    void downloadAll(EndFn onDownloadEnd, ProgressFn onProgress, bool fromLogin);
    // Task "common", silent.
    void checkUpdateInGame(EndFn onDownloadEnd, ProgressFn onProgress);
    // Which part of an island a download takes: all of it, or only the files named (all of it
    // when none are).
    enum class IslandPart { Files, Whole };
    // How a failed fetch is tried again: after the retry notice the player confirms, or
    // quietly after a pause.
    enum class Retry { Notice, Quiet };
    // Task named after the island: all of it, or only `subFiles`, the island bundle and the
    // pictures of its buildings as the caller needs them.
    void checkTargetIslandRes(int32_t islandId, const std::string& islandName, IslandPart part,
                              const std::vector<std::string>& subFiles, EndFn onDownloadEnd,
                              ProgressFn onProgress, Retry retry);
    void checkIslandABResOnLoadABError(const std::string& islandName,
                                       const std::vector<std::string>& subFiles,
                                       EndFn onDownloadEnd, ProgressFn onProgress);
    void checkSpecificUpdate(EndFn onDownloadEnd, ProgressFn onProgress,
                             const ExternDownloadItem& downloadItem, const std::string& taskName);
    // The bundle of a box or item-to-event reward; `callback` runs once when it is there (or
    // at once for an item that has no bundle).
    void downloadItemResInGame(const Item& item, std::function<void()> callback);
    // Fetches an event's extra bundles (task "common") when any differs from the installed
    // list; raises "MultiTiersPackDownloadOver" when that task ends.
    void checkActivitySubResExist(int32_t activityId, const std::vector<std::string>& boxPaths,
                                  const std::vector<std::string>& itemToActivityPaths);
    // Marks a broken island file so that the next island check fetches it again.
    void resetLocalVersion(const std::string& downloadGroup, const std::string& subPath,
                           const std::string& abName);
    // A downloaded file (an event's, an offer's, a box's bundle) that failed to load: it leaves
    // the installed records, and when the manifest in memory lists it, a silent task fetches it
    // again now; otherwise the next download that lists it does.
    void repairDownloadedFile(const std::string& downloadGroup, const std::string& subPath,
                              const std::string& abName);
    std::optional<std::string> getRemoteFileMd5(const std::string& group,
                                                const std::string& filePath) const;
    const ProjectVersion::Ptr& getProjectVersion() const { return _projectVersion; }

    DownloaderTask* FindTask(const std::string& taskName) const;
    // A finished or failed task leaves the map (only when it is still the one stored there).
    void removeTask(const std::string& taskName, const DownloaderTask* task);

    // Stops every running task and the manifest fetch, forgets the manager, then ends every
    // caller still waiting with an error.
    static void release() { Release(); }
    static void Release();

  private:
    friend class Singleton<DownloadManager>;
    DownloadManager() = default;

    struct Waiter {
        EndFn end;
        ProgressFn progress;
        std::function<void()> next;
    };

    // Continues with `next` once a manifest is in memory (progress 0.1), or ends the caller
    // with the manifest's error. A fetch already running is joined.
    void Gate(EndFn end, ProgressFn progress, std::function<void()> next, bool fresh);
    bool checkDownloadOpen() const;
    void checkLocalVersion(EndFn end, ProgressFn progress);
    void _checkUpdateInGame(EndFn end, ProgressFn progress);
    void checkIsland(const std::string& islandName, bool whole,
                     const std::vector<std::string>& subFiles, EndFn end, ProgressFn progress,
                     bool silent);
    void _checkSpecificUpdate(EndFn end, ProgressFn progress, const ExternDownloadItem& item,
                              const std::string& taskName);
    void Store(const std::shared_ptr<DownloaderTask>& task);
    static void setRemoteVersionMd5(const std::string& versionMd5);
    static void onFinish(DownloadResult result, const std::string& error, const EndFn& end,
                         const ProgressFn& progress);

    ProjectVersion::Ptr _projectVersion;
    std::map<std::string, std::shared_ptr<DownloaderTask>> downloaderTaskMap;
    std::vector<Waiter> _manifestWaiters;
    HttpHandle _manifestRequest;
};

}  // namespace tolvaro
