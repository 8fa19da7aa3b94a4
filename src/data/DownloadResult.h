#pragma once

namespace tolvaro {

// How a download, a manifest fetch or a whole download task ended.
enum class DownloadResult { Succeed = 0, Error = 1 };

}  // namespace tolvaro
