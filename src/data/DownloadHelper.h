#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "data/DownloadResult.h"
#include "engine/Assets.h"
#include "engine/Http.h"

namespace tolvaro {

// The three GETs through which the client fetches content: a file written to disk, a body in
// memory and a picture. Each calls its callback once on the main thread, unless the returned
// handle stops it first (a stopped file download leaves no partial file). A request fails when
// no byte arrives for DownloadManager::timeout seconds, however long the whole transfer takes.
// A body held in memory is refused once it passes the configuration's cap
// (ConfigManager::downloadBufferMaxBytes). A null callback is allowed.
class DownloadHelper {
  public:
    using FileDone = std::function<void(DownloadResult, const std::string& error)>;
    using BufferDone = std::function<void(DownloadResult, const std::optional<std::string>& bytes,
                                          const std::string& error)>;
    using ImageDone = std::function<void(DownloadResult, TexturePtr)>;

    // A file whose transfer broke off continues from what arrived on the next call for the
    // same destination. A body that passes `maxBytes` (when above 0) is refused at once.
    static HttpHandle DownloadFile(const std::string& url, const std::filesystem::path& destPath,
                                   FileDone onFinished, uint64_t maxBytes = 0);
    // A body that passes `maxBytes` (when above 0) is refused at once, as one that passes the
    // configuration's cap.
    static HttpHandle DownloadBuffer(const std::string& url, BufferDone onDownloadOver,
                                     uint64_t maxBytes = 0);
    // The raw bytes also go to `savePath` when it is not empty.
    static HttpHandle DownloadImage(const std::string& url, const std::filesystem::path& savePath,
                                    ImageDone onDownloadOver, bool needLogError);

    // The text a failed request hands its caller: the localised time-out text for a network
    // failure, "Download <path> with error : <text>" for an error status.
    static std::string ErrorText(const std::string& url, const HttpResponse& response);

  private:
    // The stall time-out, and for a body kept in memory the configuration's cap.
    static HttpGetOptions Options(const std::string& url, const std::filesystem::path& destPath);
};

}  // namespace tolvaro
