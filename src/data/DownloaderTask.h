#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/DownloadResult.h"
#include "data/LocalVersion.h"

namespace tolvaro {

class CommonDownloader;
class ExternDownloadItem;
class IslandDownloader;

// One named download job: its downloaders decide in turn which files they need, then fetch
// them one at a time into the task's temporary folder ("<name>_temp/" under the cache root).
// Only when every file is there are the planned files copied into the cache, the installed
// lists written last, and the callers told, each exactly once. A file that cannot be installed
// ends the task with an error and leaves the temporary folder and the installed records as
// they were, so the next run installs what was fetched without fetching it again.
class DownloaderTask : public std::enable_shared_from_this<DownloaderTask> {
  public:
    using EndFn = std::function<void(DownloadResult, const std::string& error)>;
    using ProgressFn = std::function<void(float)>;

    // The name must be a plain file name (it names the temporary folder).
    DownloaderTask(std::string taskName, EndFn downloadEndCB, ProgressFn progressCB);
    ~DownloaderTask();

    void addCommonCheck();
    void addCardCheck();
    void addIslandCheck(const std::string& islandName, bool whole,
                        const std::vector<std::string>& subFiles);
    void addComingSoonCheck();
    void addSingleDownloadCheck(const ExternDownloadItem& downloadItem);

    void start();
    // Stops the current file of every downloader; the task then never calls back by itself.
    void stop();
    bool hasDownloaded(const std::string& filePath, const std::optional<std::string>& md5) const;
    void updateLocalVersion(const std::string& group, const std::string& filePath,
                            const std::optional<std::string>& md5);
    void updateDownloadIndex();
    bool isWholeIsland(const std::string& islandName) const;
    // Ends the task with an error after a file kept failing.
    void fail(const std::string& error);

    const std::string& getTaskName() const { return taskName; }
    const LocalVersion& getLocalVersion() const { return *_localVersion; }
    bool IsSilent() const { return _isSilent; }
    void SetSilent(bool silent) { _isSilent = silent; }
    bool IsFullDownload() const { return _isFullDownload; }
    void SetFullDownload(bool full) { _isFullDownload = full; }
    bool Stopped() const { return _stopped; }

    void AddCallbacks(EndFn end, ProgressFn progress);
    // The callbacks not yet called, for a task that takes over from this one.
    std::vector<EndFn> TakeEndCallbacks();
    std::vector<ProgressFn> TakeProgressCallbacks();
    // Ends a stopped task's callers with the error (each once).
    void EndCallbacks(DownloadResult result, const std::string& error);
    void ReportProgress(float value);

    const std::string taskName;
    const std::string tempPath;
    int downloadIndex = 0;
    int totalCount = 0;

  private:
    void Add(std::unique_ptr<CommonDownloader> downloader);
    void NextCheck();
    void StartFetch();
    void NextFetch();
    void onDownloadFinish();
    // Copies one fetched file from the temporary folder into the cache; false (logged) when
    // it did not arrive there whole.
    bool InstallFile(const std::string& relative) const;
    // The first file that could not be installed, as an error text; nullopt when all were.
    std::optional<std::string> CopyPlanned() const;
    bool SaveLocalVersion() const;

    std::vector<std::unique_ptr<CommonDownloader>> _downloaders;
    std::deque<CommonDownloader*> checkQueue;
    std::deque<CommonDownloader*> downloadQueue;
    std::map<std::string, std::string> downloadedMap;
    std::unique_ptr<LocalVersion> _localVersion;
    bool localVersionUpdate = false;
    // (group, path) of every entry this task changed in _localVersion.
    std::vector<std::pair<std::string, std::string>> _changedEntries;
    bool _isSilent = false;
    bool _isFullDownload = false;
    bool _stopped = false;
    bool _ended = false;
    float _versionPercent = 0.1f;
    std::vector<EndFn> onDownloadEndCallback;
    std::vector<ProgressFn> onProgressCallback;
};

}  // namespace tolvaro
