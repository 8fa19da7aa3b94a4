#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/Http.h"
#include "engine/ScopedConnection.h"
#include "engine/Timer.h"

namespace tolvaro {

class DownloaderTask;
class ProjectVersion;

// One kind of content inside a download task: lists its files, keeps the ones whose digest
// differs from the installed list, and fetches those one at a time into the task's temporary
// folder. This base handles configuration and card-chest bundles; the others derive from it.
//
// A fetched file is kept only when its MD5 matches the manifest's; a failed or wrong file is
// tried again after a growing pause, a bounded number of times, and then handled as an error:
// a silent task waits and goes on, others ask the player first, and after a bounded number of
// such rounds the task ends with the error. A stopped downloader never calls back.
class CommonDownloader {
  public:
    struct DownloadItem {
        std::string group;
        std::string filePath;
        std::optional<std::string> md5;
        bool needDownload = true;
        // The size the manifest announces; a body that passes it is refused at once.
        std::optional<uint64_t> size;
    };

    static constexpr const char* cardGroup = "Card";
    static constexpr const char* configGroup = "Config";
    static constexpr const char* activityGroup = "Activity";
    static constexpr const char* specialOfferGroup = "SpecialOffer";
    static constexpr const char* islandGroup = "Island";
    static constexpr const char* boxGroup = "Box";
    static constexpr const char* extraGroup = "Extra";
    static constexpr const char* subVersionGroup = "subVersion";

    virtual ~CommonDownloader();

    virtual void init(DownloaderTask& task);
    virtual void downloadOver(std::function<void()> callback);
    virtual void startDownload(std::function<void()> callback);
    virtual void checkVersion(std::function<void()> callback);
    int getTotalCount() const { return totalCount; }
    void stopDownloadFile();

    const std::vector<DownloadItem>& DownloadList() const { return downloadList; }
    // Leaves out the files `planned` already holds and adds its own: the task asks each of its
    // downloaders in turn, so a file that several of them list is fetched once.
    void KeepFirstListing(std::set<std::string>& planned);
    // Files this downloader writes into the temporary folder besides its list (an island's
    // installed list), copied into the cache after the listed files.
    virtual std::vector<std::string> ExtraOutputs() const { return {}; }

  protected:
    // Adds an item with the manifest's digest; a path that is not a plain relative path is
    // refused and logged.
    bool AddCheckItem(const std::string& group, const std::string& filePath);
    bool AddCheckItem(DownloadItem item);
    // The bundles of every reached, version-compatible live event (its own, its boxes, its
    // item-granted events' art) and of the box and event items of the island reward held for
    // the download that follows a completed island.
    void addActivityChecks(const ProjectVersion& manifest);
    // Items that the installed list does not hold with the same digest go to downloadList.
    void DecideFromLocalVersion();
    // Fetches a small file into memory, with the same checks and retries as a file, and keeps
    // a copy in the temporary folder so the fetch phase need not ask again.
    void FetchIntoMemory(const DownloadItem& item,
                         std::function<void(const std::string& bytes)> onBytes);
    // A failed file after its quick retries: wait (silent) or ask the player, then `retry`;
    // after the last round the task ends with `error`.
    void handleDownloadError(std::function<void()> retry, const std::string& error);
    std::string RoutineName(const std::string& filePath) const;
    bool DigestMatches(const DownloadItem& item, const std::string& file) const;

    DownloaderTask* taskController = nullptr;
    std::vector<DownloadItem> checkList;
    std::vector<DownloadItem> downloadList;
    int downloadIndex = 0;
    int totalCount = 0;
    std::string downloadingName;
    bool stopFlag = false;
    // The download and notice callbacks it hands out end with it.
    CallbackGuard _guard;

    // One try of a fetch; reports whether it worked and the error text when not.
    using Attempt = std::function<void(std::function<void(bool ok, const std::string& error)>)>;
    // Runs `attempt` until it works (then `onSuccess`), with the pauses, rounds and the final
    // error of the class comment.
    void RunWithRetries(Attempt attempt, std::function<void()> onSuccess, int tries = 0);

  private:
    void FetchNext(std::function<void()> callback);

    HttpHandle _request;
    TimerHandle _retryTimer;
    std::function<void()> _closeNotice;
    int _errorRounds = 0;
};

}  // namespace tolvaro
