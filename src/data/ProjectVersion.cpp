/*
 * Fetches, checks and caches the content server's manifest and looks up the digest and size of
 * single files in it. init() compares the cached copy with the shared latest identity and either
 * hands it out or deletes it and downloads another, so setLatestMd5() has to run first for the
 * cache to be used. A parsed manifest holds the file list for lookups and the whole document for
 * saving, so fields that are not read here survive in the cached file.
 */
#include "data/ProjectVersion.h"

#include <utility>

#include "core/HttpConstants.h"
#include "data/DownloadHelper.h"
#include "data/ResUtil.h"
#include "engine/Log.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "ProjectVersion";

std::string& LatestMd5() {
    // Created on first use, so it does not depend on the order in which other static objects are
    // set up.
    static std::string md5;
    return md5;
}

}  // namespace

const std::string& ProjectVersion::latestMd5() {
    return LatestMd5();
}

void ProjectVersion::setLatestMd5(std::string versionMd5) {
    LatestMd5() = std::move(versionMd5);
}

std::string ProjectVersion::versionPath() {
    return ResUtil::PersistDataPath() + kPath;
}

ProjectVersion::Ptr ProjectVersion::readFromLocal() {
    auto text = ResUtil::ReadFile(versionPath());
    if (!text)
        return nullptr;
    return parse(*text);
}

ProjectVersion::Ptr ProjectVersion::parse(std::string_view bytes) {
    auto doc = json::Parse(bytes, kTag);
    if (!doc || !doc->is_object()) {
        Log::Error(kTag, "parse(): the manifest is not a JSON object");
        return nullptr;
    }
    json::Reader r(doc->get_object(), kTag);
    auto version = std::make_shared<ProjectVersion>();
    version->app_version = r.Int("app_version");
    version->md5 = r.String("md5");
    // A manifest without a list is accepted; its lookups then find no group.
    if (const json::value* list = r.Value("fileList")) {
        if (!list->is_object()) {
            Log::Error(kTag, "parse(): \"fileList\" is not an object");
            return nullptr;
        }
        // Copied and not moved, because the whole document, list included, is kept in allJson.
        version->fileList = list->get_object();
    }
    // The move has to come last, since the reader and the list pointer both refer into the
    // document.
    version->allJson = std::move(*doc);
    return version;
}

bool ProjectVersion::saveToLocal() const {
    return ResUtil::SaveFileReplacing(versionPath(), json::Serialize(allJson));
}

void ProjectVersion::deleteLocalData() {
    // With an error code, a file that cannot be removed does not throw.
    std::error_code ec;
    std::filesystem::remove(versionPath(), ec);
}

void ProjectVersion::checkFolder() {
    std::error_code ec;
    std::filesystem::create_directories(ResUtil::PersistDataPath() + "Version/", ec);
}

bool ProjectVersion::isNewestProjectVersion() const {
    // While no identity has been announced, a manifest without one would otherwise equal it and
    // pass as current.
    return !md5.empty() && md5 == latestMd5();
}

bool ProjectVersion::HasGroup(std::string_view group) const {
    const json::value* g = fileList.if_contains(group);
    return g && g->is_object();
}

std::optional<std::string> ProjectVersion::EntryMd5(std::string_view group,
                                                    std::string_view filePath) const {
    const json::value* g = fileList.if_contains(group);
    if (!g || !g->is_object())
        return std::nullopt;
    const json::value* entry = g->get_object().if_contains(filePath);
    if (!entry)
        return std::nullopt;
    // An entry has one of two forms: "ab12" and {"md5": "ab12", "size": 10} both give the digest
    // "ab12".
    if (entry->is_string())
        return std::string(entry->get_string());
    if (entry->is_object()) {
        if (const json::value* md5 = entry->get_object().if_contains("md5");
            md5 && md5->is_string())
            return std::string(md5->get_string());
    }
    return std::nullopt;
}

std::optional<uint64_t> ProjectVersion::EntrySize(std::string_view group,
                                                  std::string_view filePath) const {
    // An absent group, an absent file and a digest-only entry all end as a null pointer and a
    // quiet nullopt. Just a size that is present but not a positive integer, such as 0 or -5, is
    // logged.
    const json::value* g = fileList.if_contains(group);
    const json::value* entry =
        g && g->is_object() ? g->get_object().if_contains(filePath) : nullptr;
    const json::value* size =
        entry && entry->is_object() ? entry->get_object().if_contains("size") : nullptr;
    if (!size)
        return std::nullopt;
    const std::optional<int64_t> bytes = json::AsInt(*size);
    if (!bytes || *bytes <= 0) {
        Log::Error(kTag, "EntrySize(): " + std::string(filePath) + " has an unusable size");
        return std::nullopt;
    }
    return static_cast<uint64_t>(*bytes);
}

HttpHandle ProjectVersion::init(InitCallback callback) {
    checkFolder();
    Ptr cached = readFromLocal();
    if (cached && cached->isNewestProjectVersion()) {
        // With a current cached copy the callback runs before init() returns, and the returned
        // handle is empty. A caller must not count on having stored the handle first.
        if (callback)
            callback(cached, DownloadResult::Succeed, "");
        return {};
    }
    // An interrupted fetch must not leave a stale manifest that looks current.
    if (cached || std::filesystem::exists(versionPath()))
        deleteLocalData();
    return DownloadHelper::DownloadBuffer(
        HttpConstants::ResServerUrlBase() + kPath,
        [callback = std::move(callback)](DownloadResult result,
                                         const std::optional<std::string>& bytes,
                                         const std::string& error) {
            // A success without a body is handled as a failure too, as there is nothing to parse.
            if (result != DownloadResult::Succeed || !bytes) {
                if (callback)
                    callback(nullptr, DownloadResult::Error, error);
                return;
            }
            Ptr version = parse(*bytes);
            if (!version) {
                if (callback)
                    callback(nullptr, DownloadResult::Error,
                             std::string("Download ") + kPath +
                                 " with error : the manifest is not readable");
                return;
            }
            // The manifest is delivered whether or not it could be saved; without a cached copy
            // the next init() downloads it again.
            version->saveToLocal();
            if (callback)
                callback(version, DownloadResult::Succeed, "");
        });
}

}  // namespace tolvaro
