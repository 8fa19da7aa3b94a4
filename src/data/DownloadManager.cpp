#include "data/DownloadManager.h"

#include "engine/Log.h"
#include "engine/Timer.h"

namespace tolvaro {

void DownloadManager::downloadAll(EndFn onDownloadEnd, ProgressFn onProgress, bool fromLogin) {
    Log::Info("DownloadManager",
              std::string("downloadAll(): fromLogin=") + (fromLogin ? "true" : "false"));
    Timer::Delay(0, [onDownloadEnd = std::move(onDownloadEnd), onProgress = std::move(onProgress)] {
        if (onProgress)
            onProgress(1.0f);
        if (onDownloadEnd)
            onDownloadEnd(DownloadResult::Succeed, "");
    });
}

}  // namespace tolvaro
