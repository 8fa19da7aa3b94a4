/*
 * Works out where an island's map picture belongs and fetches those that are missing or changed.
 * One suffix serves as the path below the persistent data folder, the tail of the URL and the key
 * for the manifest's MD5. DownloadNearBy runs chosen table rows through these steps and only logs
 * a download that fails.
 */
#include "island/map/IslandMapIcons.h"

#include <cstdint>
#include <system_error>

#include "core/HttpConstants.h"
#include "data/DownloadHelper.h"
#include "data/DownloadManager.h"
#include "data/ResUtil.h"
#include "data/TableManager.h"
#include "engine/Log.h"
#include "profile/HProfileManager.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "IslandMapIcons";

bool CacheIsProjectFolder() {
    return ResUtil::GetRelativePath() && !ResUtil::SimulateMode();
}

}  // namespace

std::optional<std::string> IslandMapIcons::Suffix(const std::string& islandName) {
    if (!ResUtil::IsSafeName(islandName)) {
        Log::Error(kTag, "Suffix(): the island name \"" + islandName +
                             "\" cannot name a picture; it is left out");
        return std::nullopt;
    }
    return std::string(kGroup) + "/map_item_icon_" + islandName + ".png";
}

std::filesystem::path IslandMapIcons::PathOf(const std::string& suffix) {
    return std::filesystem::path(ResUtil::PersistDataPath() + suffix);
}

std::filesystem::path IslandMapIcons::SavePathOf(const std::string& suffix) {
    return CacheIsProjectFolder() ? std::filesystem::path() : PathOf(suffix);
}

std::string IslandMapIcons::UrlOf(const std::string& suffix) {
    return HttpConstants::ResServerUrlBase() + suffix;
}

bool IslandMapIcons::NeedsDownload(const std::string& suffix) {
    std::error_code ec;
    const std::filesystem::path path = PathOf(suffix);
    if (!std::filesystem::exists(path, ec))
        return true;
    const std::optional<std::string> local = ResUtil::Md5file(path);
    const std::optional<std::string> remote =
        DownloadManager::HasInstance()
            ? DownloadManager::Instance().getRemoteFileMd5(kGroup, suffix)
            : std::nullopt;
    // An absent remote MD5 never equals a local one, so a file that is present but not listed, or
    // a check made without a download manager, also counts as needing a download.
    return !local || local != remote;
}

void IslandMapIcons::DownloadNearBy() {
    // A development host without simulation reads its pictures from the project folder, which
    // the client never writes into.
    if (CacheIsProjectFolder())
        return;
    const auto* rows = TableManager::GetIslandExtras();
    if (!rows || rows->empty() || !HProfileManager::HasInstance())
        return;
    const int32_t islandId = HProfileManager::Instance().IslandId();
    for (const auto& row : *rows) {
        // The unsigned cast lets one comparison test both ends of the range. For a player on
        // island 5, row 8 gives 3 and is kept, row 9 gives 4 and is skipped, and row 4 gives -1,
        // which wraps to 4294967295 and is skipped too.
        if (static_cast<uint32_t>(row.id - islandId) > static_cast<uint32_t>(kNearBy))
            continue;
        const std::optional<std::string> suffix = Suffix(row.name);
        if (!suffix || !NeedsDownload(*suffix))
            continue;
        Log::Info(kTag, "DownloadNearBy(): " + *suffix);
        // A plain string for the callback to copy, since suffix ends with this pass of the loop.
        const std::string name = *suffix;
        DownloadHelper::DownloadFile(
            UrlOf(name), PathOf(name), [name](DownloadResult result, const std::string& error) {
                if (result != DownloadResult::Succeed)
                    Log::Error(kTag, "DownloadNearBy(): " + name + ": " + error);
            });
    }
}

}  // namespace tolvaro
