#pragma once

#include <optional>
#include <string_view>

#include "engine/Json.h"

namespace tolvaro {

// The folder and file names below both resource roots, and the storage steps of configuration
// documents. Bundle loading with reference counts joins this class later; until then the
// packaged configuration bundle is opened here, once, and kept.
class ResManager {
  public:
    static constexpr std::string_view IslandFolderPath = "Island/";
    static constexpr std::string_view IslandMapIconFolderPath = "IslandMapIcon/";
    static constexpr std::string_view UIFolderPath = "UI/";
    static constexpr std::string_view ConfigFolderPath = "Config/";
    static constexpr std::string_view ActivityPath = "Activity/";
    static constexpr std::string_view SpecialOfferPath = "SpecialOffer/";
    static constexpr std::string_view CardPath = "Card/";
    static constexpr std::string_view BoxPath = "Box/";
    static constexpr std::string_view ExtraPath = "Extra/";
    static constexpr std::string_view AudioPath = "Audios/";
    static constexpr std::string_view AudiosAbName = "audios";
    static constexpr std::string_view ShareAnimPath = "ShareAnimation/";
    static constexpr std::string_view projectVersionPath = "Version/";
    static constexpr std::string_view projectVersionName = "project.version";
    static constexpr std::string_view localVersionName = "local.version";
    static constexpr std::string_view inAppVersionName = "inapp_local.version";
    static constexpr std::string_view ConfigsABName = "configs";
    static constexpr std::string_view ABPattern = ".bdl";
    static constexpr std::string_view versionPattern = ".version";

    // The document: "Config/<name>.json" under the cache root when it exists, else the asset
    // of that name in the packaged bundle "Config/configs.bdl". Nullopt when neither has it,
    // when it is not valid JSON (logged) or when the name is unsafe (logged).
    static std::optional<json::value> LoadJsonConfig(std::string_view configName);
    // Writes "Config/<name>.json" under the cache root; nothing for a null document.
    static void SaveJsonConfig(std::string_view configName, const json::value& jsonNode);
    // Removes the cache's "Config/" folder with everything in it.
    static void DeleteAllConfigs();
    // Forgets the packaged configuration bundle (tests switch packaged folders).
    static void ReleaseConfigBundle();
};

}  // namespace tolvaro
