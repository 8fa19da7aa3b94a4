#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tolvaro {

// The island map's pictures: one per island, fetched from the content server into the cache
// under "IslandMapIcon/" and listed with their MD5 in the manifest's "IslandMapIcon" group.
class IslandMapIcons {
  public:
    static constexpr const char* kGroup = "IslandMapIcon";
    // How many islands above the player's have their pictures fetched ahead of time.
    static constexpr int kNearBy = 3;

    // "IslandMapIcon/map_item_icon_<name>.png", or nullopt (logged) for a table name that
    // cannot name a file.
    static std::optional<std::string> Suffix(const std::string& islandName);
    // The cached file of a suffix.
    static std::filesystem::path PathOf(const std::string& suffix);
    // Where a fetched picture is kept: PathOf, or empty on a development host without
    // simulation, whose cache root is the project folder the client never writes into.
    static std::filesystem::path SavePathOf(const std::string& suffix);
    static std::string UrlOf(const std::string& suffix);
    // True when the file is missing or its MD5 differs from the manifest's.
    static bool NeedsDownload(const std::string& suffix);
    // Fetches the missing or changed pictures of the player's island and the kNearBy islands
    // above it; nothing waits for them.
    static void DownloadNearBy();
};

}  // namespace tolvaro
