/*
 * Turns three kinds of content download into Http::Get calls and translates each HttpResponse into
 * a DownloadResult for the caller. Options gives them the same stall time-out and, for bodies
 * without a destination file, a memory cap; the file and buffer variants then adjust the byte
 * limit. Failures pass through LogFailure, and the file and buffer callbacks also get the text
 * from ErrorText. The methods are static and keep no state, so what a callback needs travels in
 * its lambda.
 */
#include "data/DownloadHelper.h"

#include <algorithm>

#include "core/HttpConstants.h"
#include "core/LocaleManager.h"
#include "core/LogManager.h"
#include "data/ConfigManager.h"
#include "data/DownloadManager.h"
#include "data/ResUtil.h"
#include "engine/Log.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "DownloadHelper";

// The local log gets the failure in any case; report only decides whether it also goes to
// LogManager.
void LogFailure(const std::string& url, const HttpResponse& response, bool report) {
    const std::string message = "Download file " + url + " with error: " + response.error;
    Log::Error(kTag, message);
    if (report)
        LogManager::logError("DownloadError", message, url);
}

}  // namespace

std::string DownloadHelper::ErrorText(const std::string& url, const HttpResponse& response) {
    if (response.outcome == HttpResponse::Outcome::NetworkError)
        return LocaleManager::L("error_timeout");
    const std::string base = HttpConstants::ResServerUrlBase();
    // Only the server's own base is cut off, leaving the path below it; a URL on another host is
    // shown whole.
    const std::string path = url.starts_with(base) ? url.substr(base.size()) : url;
    return "Download " + path + " with error : " + response.error;
}

// The time-out is read anew for each request. The memory cap is raised to at least 1, because a 0
// would read as no limit and a negative number would turn huge in the unsigned cast.
HttpGetOptions DownloadHelper::Options(const std::string& url,
                                       const std::filesystem::path& destPath) {
    HttpGetOptions options;
    options.url = url;
    options.destPath = destPath;
    options.stallSeconds = DownloadManager::timeout;
    // Before the configuration service exists (the first manifest of a run), its default cap.
    if (destPath.empty())
        options.maxBytes = static_cast<uint64_t>(std::max<int64_t>(
            1, ConfigManager::HasInstance() ? ConfigManager::Instance().downloadBufferMaxBytes()
                                            : ConfigManager::kDefaultDownloadBufferMaxBytes));
    return options;
}

HttpHandle DownloadHelper::DownloadFile(const std::string& url,
                                        const std::filesystem::path& destPath, FileDone onFinished,
                                        uint64_t maxBytes) {
    Log::Info(kTag, "DownloadFile(): url=" + url);
    HttpGetOptions options = Options(url, destPath);
    // Options sets no cap when there is a destination, so the caller's limit is the only one here.
    options.maxBytes = maxBytes;
    options.resume = true;
    // The URL is captured by value because the response can arrive after the caller's string is
    // gone.
    return Http::Get(std::move(options),
                     [url, onFinished = std::move(onFinished)](const HttpResponse& response) {
                         if (response.outcome == HttpResponse::Outcome::Ok) {
                             if (onFinished)
                                 onFinished(DownloadResult::Succeed, "");
                             return;
                         }
                         LogFailure(url, response, true);
                         if (onFinished)
                             onFinished(DownloadResult::Error, ErrorText(url, response));
                     });
}

HttpHandle DownloadHelper::DownloadBuffer(const std::string& url, BufferDone onDownloadOver,
                                          uint64_t maxBytes) {
    Log::Info(kTag, "DownloadBufferData(): url=" + url);
    HttpGetOptions options = Options(url, {});
    // The caller can only tighten the cap: with 32 MiB configured, asking for 1 MiB gives 1 MiB,
    // while asking for 64 MiB still gives 32 MiB.
    if (maxBytes > 0)
        options.maxBytes = std::min(options.maxBytes, maxBytes);
    return Http::Get(std::move(options), [url, onDownloadOver = std::move(onDownloadOver)](
                                             const HttpResponse& response) {
        if (response.outcome == HttpResponse::Outcome::Ok) {
            if (onDownloadOver)
                onDownloadOver(DownloadResult::Succeed, response.body, "");
            return;
        }
        // Failure hands over no bytes at all, so an empty body from a successful request can be
        // told apart from an error.
        LogFailure(url, response, true);
        if (onDownloadOver)
            onDownloadOver(DownloadResult::Error, std::nullopt, ErrorText(url, response));
    });
}

HttpHandle DownloadHelper::DownloadImage(const std::string& url,
                                         const std::filesystem::path& savePath,
                                         ImageDone onDownloadOver, bool needLogError) {
    Log::Info(kTag, "DownloadImage() url=" + url);
    // A picture that never arrives must not hold its caller for ever either.
    return Http::Get(Options(url, {}), [url, savePath, onDownloadOver = std::move(onDownloadOver),
                                        needLogError](const HttpResponse& response) {
        // The callback gets a null texture and no error text, so the log is the only place that
        // says why. With needLogError false that is the local log alone.
        if (response.outcome != HttpResponse::Outcome::Ok) {
            LogFailure(url, response, needLogError);
            if (onDownloadOver)
                onDownloadOver(DownloadResult::Error, nullptr);
            return;
        }
        auto texture = std::make_shared<const BinaryAsset>(BinaryAsset{url, response.body});
        if (onDownloadOver)
            onDownloadOver(DownloadResult::Succeed, texture);
        // Saving comes after the callback, so the callback must not expect the file at savePath
        // yet. The outcome of the save does not change the result already delivered.
        if (!savePath.empty())
            ResUtil::SaveFile(savePath, response.body);
    });
}

}  // namespace tolvaro
