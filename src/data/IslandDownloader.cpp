/*
 * Plans an island's download by comparing its published version file, a JSON object of path and
 * digest, with the list of what is installed. setIslandInfo comes before init, which looks the
 * island up in the manifest; checkVersion then gets the version file from the cache or the server
 * and passes it to Decide. After the fetch, downloadOver writes the updated installed list into
 * the task's temporary folder for the task to install. An unset versionItem means there is nothing
 * to do, and the later steps pass through.
 */
#include "data/IslandDownloader.h"

#include "data/DownloadManager.h"
#include "data/DownloadServices.h"
#include "data/DownloaderTask.h"
#include "data/ResUtil.h"
#include "engine/Log.h"

namespace tolvaro {
namespace {
constexpr const char* kTag = "IslandDownloader";

// Text that is not an object gives an empty one. For the installed list this means that no file
// counts as installed, so the published ones are fetched again.
json::object ReadObject(std::string_view text, const std::string& what) {
    auto doc = json::Parse(text, kTag);
    if (doc && doc->is_object())
        return doc->get_object();
    Log::Error(kTag, what + " is not a JSON object of files");
    return {};
}

std::optional<std::string> Cached(const std::string& relative) {
    auto file = ResUtil::JoinSafe(ResUtil::PersistDataPath(), relative, kTag);
    return file ? ResUtil::ReadFile(*file) : std::nullopt;
}
}  // namespace

std::string IslandDownloader::VersionPath(const std::string& name) {
    return "Island/" + name + "/" + name + ".version";
}

// For an island "a" this is "Island/a/a_local.version", written on the device, beside the
// published "Island/a/a.version".
std::string IslandDownloader::InstalledListPath(const std::string& name) {
    return "Island/" + name + "/" + name + "_local.version";
}

void IslandDownloader::setIslandInfo(std::string name, bool isWhole,
                                     std::vector<std::string> files) {
    islandName = std::move(name);
    whole = isWhole;
    subFiles = std::move(files);
}

void IslandDownloader::init(DownloaderTask& task) {
    taskController = &task;
    ProjectVersion* manifest = DownloadManager::Instance().getProjectVersion().get();
    if (!manifest || !manifest->HasGroup(islandGroup))
        return;
    // The name becomes part of file paths, so it is checked before a path is built from it. Each
    // early return leaves versionItem unset.
    if (!ResUtil::IsSafeName(islandName)) {
        Log::Error(kTag, "refused island name \"" + islandName + "\"");
        return;
    }
    const std::string path = VersionPath(islandName);
    auto md5 = manifest->EntryMd5(islandGroup, path);
    // An island the manifest does not list is not published; asking for it could only fail.
    if (!md5) {
        Log::Warning(kTag, "the manifest lists no island " + islandName);
        return;
    }
    versionItem = DownloadItem{islandGroup, path, std::move(md5), true,
                               manifest->EntrySize(islandGroup, path)};
}

void IslandDownloader::checkVersion(std::function<void()> callback) {
    downloadList.clear();
    totalCount = 0;
    if (!versionItem) {
        if (callback)
            callback();
        return;
    }
    const LocalVersion& local = taskController->getLocalVersion();
    // A matching record is not enough: if the cached file cannot be read, control falls through
    // and the version file is fetched again.
    if (local.isSameMd5(versionItem->group, versionItem->filePath, versionItem->md5)) {
        if (auto text = Cached(versionItem->filePath)) {
            Decide(ReadObject(*text, "the cached " + versionItem->filePath));
            if (callback)
                callback();
            return;
        }
    }
    // Listed before Decide, which counts the whole list: with two changed files the total is 3
    // here, but 2 when the cached version file was used, as that one need not be installed again.
    downloadList.push_back(*versionItem);
    FetchIntoMemory(*versionItem, [this, callback = std::move(callback)](const std::string& bytes) {
        Decide(ReadObject(bytes, versionItem->filePath));
        if (callback)
            callback();
    });
}

void IslandDownloader::Decide(const json::object& version) {
    // Cleared first, so without an installed list everything counts as missing. The object is kept
    // for downloadOver, which updates it.
    islandTempVersion = {};
    if (auto text = Cached(InstalledListPath(islandName)))
        islandTempVersion = ReadObject(*text, InstalledListPath(islandName));
    auto installed = [this](const std::string& path) -> std::optional<std::string> {
        const json::value* v = islandTempVersion.if_contains(path);
        return v && v->is_string() ? std::optional<std::string>(std::string(v->get_string()))
                                   : std::nullopt;
    };
    auto add = [this](const std::string& path, std::optional<std::string> md5) {
        if (AddCheckItem(DownloadItem{subVersionGroup, path, std::move(md5), true, std::nullopt}))
            downloadList.push_back(checkList.back());
    };
    if (whole) {
        for (const auto& [key, digest] : version) {
            const std::string path(key);
            const std::optional<std::string> md5 =
                digest.is_string() ? std::optional<std::string>(std::string(digest.get_string()))
                                   : std::nullopt;
            // The test for a missing digest is needed: an unlisted file and a missing digest are
            // both nullopt and would compare as equal, so the file would be skipped. If a and b
            // are published as "1" and "2" and the list holds a as "1", only b is added.
            if (!md5 || installed(path) != md5)
                add(path, md5);
        }
    } else {
        // Without a player no bundle counts as the player's own, and the digests alone decide.
        const std::optional<DownloadServices::Player> player = downloadServices().CurrentPlayer();
        const bool current = player && player->islandName == islandName;
        const std::string ownBundle = "Island/" + islandName + "/" + islandName + "_island.bdl";
        for (const std::string& path : subFiles) {
            // The own island's bundle is kept while it is there, unless it was found broken:
            // then the repair must fetch it, or the player's island could not open.
            if (current && path == ownBundle && installed(path) != LocalVersion::kErrorToReset) {
                auto file = ResUtil::JoinSafe(ResUtil::PersistDataPath(), path, kTag);
                std::error_code ec;
                if (file && std::filesystem::is_regular_file(*file, ec))
                    continue;
            }
            const json::value* digest = version.if_contains(path);
            const std::optional<std::string> md5 =
                digest && digest->is_string()
                    ? std::optional<std::string>(std::string(digest->get_string()))
                    : std::nullopt;
            // The version file lists everything the island publishes; asking for anything else
            // could only fail, again and again.
            if (!md5) {
                Log::Warning(kTag, islandName + " publishes no " + path);
                continue;
            }
            if (installed(path) == md5)
                continue;
            add(path, md5);
        }
    }
    totalCount = static_cast<int>(downloadList.size());
}

void IslandDownloader::downloadOver(std::function<void()> callback) {
    // The base gets no callback, because the caller's callback moves the task on to its next fetch
    // or the install, and the installed list must be written by then.
    CommonDownloader::downloadOver(nullptr);
    // ExtraOutputs tests the same condition. The two must agree, or the task would try to install
    // a list that was not written.
    if (versionItem && totalCount > 0) {
        for (const DownloadItem& item : downloadList) {
            // The version file is in the download list too, but the installed list records just
            // the island's own files.
            if (item.group != subVersionGroup)
                continue;
            std::string value = item.md5.value_or(std::string());
            if (value.empty()) {
                // Without a published digest the fetched file's own digest is recorded; kUndefined
                // stays when that file cannot be read.
                value = LocalVersion::kUndefined;
                if (auto file = ResUtil::JoinSafe(
                        ResUtil::PersistDataPath() + taskController->tempPath, item.filePath, kTag))
                    if (auto digest = ResUtil::Md5file(*file))
                        value = *digest;
            }
            // Entries of files not fetched this time are kept: with a "1" and b "2" installed and
            // b fetched as "3", the list becomes a "1", b "3".
            islandTempVersion[item.filePath] = value;
        }
        if (auto file = ResUtil::JoinSafe(ResUtil::PersistDataPath() + taskController->tempPath,
                                          InstalledListPath(islandName), kTag)) {
            // No list, rather than an earlier run's, reaches the install: the task then fails.
            if (!ResUtil::SaveFile(*file, json::Serialize(islandTempVersion))) {
                Log::Error(kTag, "cannot write the installed list of " + islandName);
                std::error_code ec;
                std::filesystem::remove(*file, ec);
            }
        }
    }
    if (callback)
        callback();
}

std::vector<std::string> IslandDownloader::ExtraOutputs() const {
    if (versionItem && totalCount > 0)
        return {InstalledListPath(islandName)};
    return {};
}

}  // namespace tolvaro
