#pragma once

#include <map>
#include <string>
#include <vector>

#include "data/CommonDownloader.h"

namespace tolvaro {

// An explicit list of files by group, as an event or an offer names them.
class ExternDownloadItem {
  public:
    void addDownloadItem(const std::string& group, const std::string& filePath) {
        downloadDic[group].push_back(filePath);
    }
    const std::map<std::string, std::vector<std::string>>& getDownloadDic() const {
        return downloadDic;
    }

  private:
    std::map<std::string, std::vector<std::string>> downloadDic;
};

// Fetches the files of an ExternDownloadItem.
class SingleDownloader : public CommonDownloader {
  public:
    void init(DownloaderTask& task) override { taskController = &task; }
    void addCheckItemDic(const ExternDownloadItem& downloadItem);
};

}  // namespace tolvaro
