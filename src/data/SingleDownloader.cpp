/*
 * Registers each path of an ExternDownloadItem, together with its group, by calling AddCheckItem.
 */
#include "data/SingleDownloader.h"

namespace tolvaro {

void SingleDownloader::addCheckItemDic(const ExternDownloadItem& downloadItem) {
    for (const auto& [group, paths] : downloadItem.getDownloadDic())
        for (const std::string& path : paths)
            AddCheckItem(group, path);
}

}  // namespace tolvaro
