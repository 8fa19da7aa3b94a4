#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include "data/DownloadResult.h"
#include "engine/Http.h"

#include "engine/Json.h"

namespace tolvaro {

// The content server's manifest (Version/project.version): every downloadable file by group
// with its MD5 digest, and the manifest's own identity, which the login reply announces.
class ProjectVersion {
  public:
    using Ptr = std::shared_ptr<ProjectVersion>;
    using InitCallback = std::function<void(Ptr, DownloadResult, const std::string& error)>;

    static constexpr const char* kPath = "Version/project.version";

    int64_t app_version = 0;
    std::string md5;
    json::object fileList;
    json::value allJson;

    // The cached copy: cache root + "Version/project.version".
    static std::string versionPath();

    // The identity of the current manifest: the one the login reply announced (the login
    // service sets it on each login and clears it when it is released), or that of a manifest
    // fetched since. Empty while none is known; a cached manifest is current only when its
    // identity is this one.
    static const std::string& latestMd5();
    static void setLatestMd5(std::string versionMd5);

    // The current manifest: the cached one while its identity matches the login reply's,
    // else a fresh copy from the content server (saved to the cache). Calls back once, on a
    // later frame when a request was needed; the handle stops that request (no call back then).
    static HttpHandle init(InitCallback callback);
    // Null when the cached file is missing or unreadable.
    static Ptr readFromLocal();
    // Null (logged) unless the bytes are a JSON object whose "fileList", when present, is an
    // object of groups.
    static Ptr parse(std::string_view bytes);
    bool saveToLocal() const;
    static void deleteLocalData();
    static void checkFolder();
    bool isNewestProjectVersion() const;
    const json::object& getFileList() const { return fileList; }

    bool HasGroup(std::string_view group) const;
    // The manifest's digest of a file (the "md5" of an object entry); nullopt when the group
    // or the file is not listed or the entry has no digest.
    std::optional<std::string> EntryMd5(std::string_view group, std::string_view filePath) const;
    // The size in bytes an object entry announces ("size", a positive count); nullopt for a
    // digest-only entry or an unusable size.
    std::optional<uint64_t> EntrySize(std::string_view group, std::string_view filePath) const;
};

}  // namespace tolvaro
