#pragma once

#include <functional>
#include <string>

#include "core/Singleton.h"

namespace tolvaro {

enum class DownloadResult { Succeed = 0, Error = 1 };

// Brings the versioned resources up to date. While downloading is switched off (this build's
// resources all ship with the client) a check reports full progress and success on the next
// frame.
class DownloadManager : public Singleton<DownloadManager> {
  public:
    using EndFn = std::function<void(DownloadResult, const std::string& error)>;
    using ProgressFn = std::function<void(float)>;

    void downloadAll(EndFn onDownloadEnd, ProgressFn onProgress, bool fromLogin);
    static void release() { Release(); }

  private:
    friend class Singleton<DownloadManager>;
    DownloadManager() = default;
};

}  // namespace tolvaro
