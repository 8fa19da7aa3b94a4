/*
 * Gives IslandDownloader its fixed island name before the base init runs.
 */
#include "data/ComingSoonDownloader.h"

namespace tolvaro {

void ComingSoonDownloader::init(DownloaderTask& task) {
    setIslandInfo(kName, true, {});
    IslandDownloader::init(task);
}

}  // namespace tolvaro
