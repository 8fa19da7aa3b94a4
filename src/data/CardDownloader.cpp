/*
 * Decides which card files to fetch. init() lists candidates from the manifest's card group, plus
 * two card tables in the current language. checkVersion() drops those already installed, then
 * reads the remaining ".version" files one after another and appends each picture whose digest
 * changed to downloadList. The callback runs after the last version file, when the list is
 * complete for the base class to download.
 */
#include "data/CardDownloader.h"

#include "data/ConfigManager.h"
#include "data/DownloadManager.h"
#include "data/DownloadServices.h"
#include "data/DownloaderTask.h"
#include "data/ResUtil.h"
#include "data/TableManager.h"
#include "engine/Log.h"

namespace tolvaro {
namespace {
constexpr const char* kTag = "CardDownloader";

// Text that is not an object counts as an empty one. For a cached copy this makes each listed
// picture look new; for a fetched one it adds no pictures.
json::object ReadVersionObject(std::string_view text, std::string_view what) {
    auto doc = json::Parse(text, kTag);
    if (doc && doc->is_object())
        return doc->get_object();
    Log::Error(kTag, std::string(what) + " is not a JSON object of files");
    return {};
}
}  // namespace

void CardDownloader::init(DownloaderTask& task) {
    // Set before the early return, because checkVersion() uses the task even when nothing was
    // listed.
    taskController = &task;
    ProjectVersion* manifest = DownloadManager::Instance().getProjectVersion().get();
    const std::optional<DownloadServices::Player> player = downloadServices().CurrentPlayer();
    const int32_t island = player ? player->islandId : 0;
    if (!manifest || island < ConfigManager::Instance().cardOpenIsland() ||
        !manifest->HasGroup(cardGroup))
        return;
    for (const auto& [path, entry] : manifest->getFileList().at(cardGroup).get_object()) {
        const std::string file(path);
        if (file.ends_with(".png")) {
            AddCheckItem(cardGroup, file);
        } else if (file.ends_with(".version")) {
            const json::object* o = entry.if_object();
            const json::value* first = o ? o->if_contains("island") : nullptr;
            // A missing or unreadable "island" counts as 0, so the set is listed for everyone who
            // gets this far. With "island" 12, a player on 11 skips the set and one on 12 gets it.
            const auto firstIsland = first ? json::AsInt(*first) : std::nullopt;
            if (island >= firstIsland.value_or(0))
                AddCheckItem(cardGroup, file);
        }
    }
    if (manifest->HasGroup(configGroup)) {
        const std::string lang = TableManager::languageName();
        AddCheckItem(configGroup, "Config/cards_" + lang + ".json");
        AddCheckItem(configGroup, "Config/cardpacks_" + lang + ".json");
    }
}

void CardDownloader::checkVersion(std::function<void()> callback) {
    DecideFromLocalVersion();
    versionList.clear();
    // Copied out, because downloadList grows while the version files are worked through.
    for (const DownloadItem& item : downloadList)
        if (item.filePath.ends_with(".version"))
            versionList.push_back(item);
    versionIndex = 0;
    CheckNextVersion(std::move(callback));
}

void CardDownloader::CheckNextVersion(std::function<void()> callback) {
    if (stopFlag)
        return;
    if (versionIndex >= versionList.size()) {
        // Counted again, since the pictures were added after the first count and the fetch loop
        // stops at totalCount.
        totalCount = static_cast<int>(downloadList.size());
        if (callback)
            callback();
        return;
    }
    const DownloadItem item = versionList[versionIndex];
    FetchIntoMemory(item, [this, item,
                           callback = std::move(callback)](const std::string& bytes) mutable {
        const json::object remote = ReadVersionObject(bytes, item.filePath);
        json::object cached;
        if (auto file = ResUtil::JoinSafe(ResUtil::PersistDataPath(), item.filePath, kTag))
            if (auto text = ResUtil::ReadFile(*file))
                cached = ReadVersionObject(*text, "the cached " + item.filePath);
        for (const auto& [path, digest] : remote) {
            if (!digest.is_string())
                continue;
            const json::value* old = cached.if_contains(path);
            if (old && old->is_string() && old->get_string() == digest.get_string())
                continue;
            // A refused or already listed path returns false and must not reach downloadList; on
            // success the new item is the last of checkList.
            if (AddCheckItem(DownloadItem{subVersionGroup, std::string(path),
                                          std::string(digest.get_string()), true, std::nullopt}))
                downloadList.push_back(checkList.back());
        }
        // Moves on only after a successful fetch, so the version files are handled strictly in
        // turn.
        ++versionIndex;
        CheckNextVersion(std::move(callback));
    });
}

}  // namespace tolvaro
