#pragma once

#include "data/CommonDownloader.h"

namespace tolvaro {

// Card pictures and card sets. A card set's version file lists its pictures; the set is
// listed once the player reaches its first island, and only the pictures whose digest differs
// from the cached copy of that version file are fetched.
class CardDownloader : public CommonDownloader {
  public:
    void init(DownloaderTask& task) override;
    void checkVersion(std::function<void()> callback) override;

  private:
    void CheckNextVersion(std::function<void()> callback);

    std::vector<DownloadItem> versionList;
    size_t versionIndex = 0;
};

}  // namespace tolvaro
