/*
 * Reads a configuration document as JSON from one of two places, a file under the persistent data
 * root or, when that yields no text, an asset of the packaged bundle, and also writes and removes
 * the files of the first. Loading and saving check the name with ResUtil::IsSafeName before it
 * becomes part of a path. The opened bundle is state shared by all loads and lives until
 * ReleaseConfigBundle, while the cached file is looked up anew on each load, so a saved document
 * takes effect at the next one.
 */
#include "data/res/ResManager.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "data/res/ResUtil.h"
#include "engine/AssetBundle.h"
#include "engine/Log.h"

namespace tolvaro {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTag = "ResManager";

// A null bundle with tried set means that opening failed, which differs from not having been
// opened yet.
struct ConfigBundle {
    bool tried = false;
    std::shared_ptr<AssetBundle> bundle;
};

ConfigBundle& Bundle() {
    static ConfigBundle b;
    return b;
}

// Shared by loading and saving, so that both meet at the same file: "shop" gives
// "Config/shop.json".
std::string ConfigRelativePath(std::string_view configName) {
    return std::string(ResManager::ConfigFolderPath) + std::string(configName) + ".json";
}

// The packaged copy of a configuration document. This is the one place that knows the
// packaged configuration lives in a bundle; the bundle manager takes it over with its own
// reference counting.
std::optional<std::string> PackagedConfigText(std::string_view configName) {
    ConfigBundle& b = Bundle();
    const std::string bundlePath = ResUtil::DataPath() + std::string(ResManager::ConfigFolderPath) +
                                   std::string(ResManager::ConfigsABName) +
                                   std::string(ResManager::ABPattern);
    if (!b.tried) {
        // Set before the outcome is known, so a failed open counts too: later calls return nullopt
        // without opening the file or logging the error again.
        b.tried = true;
        std::string error;
        b.bundle = AssetBundle::LoadFromFile(bundlePath, &error);
        if (!b.bundle)
            Log::Error(kTag, "LoadJsonConfig(): configuration bundle unavailable: " + error);
    }
    Log::Info(kTag, "LoadJsonConfig(): load json ab from streaming path, ab=" + bundlePath +
                        ", configName=" + std::string(configName));
    if (!b.bundle)
        return std::nullopt;
    return b.bundle->ReadText(configName);
}

}  // namespace

std::optional<json::value> ResManager::LoadJsonConfig(std::string_view configName) {
    if (!ResUtil::IsSafeName(configName)) {
        Log::Error(kTag, "LoadJsonConfig(): refused configuration name \"" +
                             std::string(configName) + "\"");
        return std::nullopt;
    }
    const std::string relative = ConfigRelativePath(configName);
    const fs::path cached = fs::path(ResUtil::PersistDataPath()) / relative;
    std::error_code ec;
    std::optional<std::string> text;
    // With the error_code overload a missing or unreachable path reads as false instead of
    // throwing, and the packaged copy is used.
    if (fs::is_regular_file(cached, ec)) {
        std::ifstream in(cached, std::ios::binary);
        std::ostringstream buffer;
        buffer << in.rdbuf();
        if (in.bad()) {
            Log::Error(kTag, "LoadJsonConfig(): cannot read " + relative);
        } else {
            Log::Info(kTag, "LoadJsonConfig(): load json from persistent path: " + relative);
            text = buffer.str();
        }
    }
    // The source is settled before parsing: a cached text that is not valid JSON ends in nullopt,
    // with no second try at the packaged copy.
    if (!text)
        text = PackagedConfigText(configName);
    if (!text)
        return std::nullopt;
    auto doc = json::ParseLarge(*text, kTag);
    if (!doc)
        Log::Error(kTag, "LoadJsonConfig(): configName=" + std::string(configName) +
                             " is not valid JSON");
    return doc;
}

void ResManager::SaveJsonConfig(std::string_view configName, const json::value& jsonNode) {
    if (jsonNode.is_null())
        return;
    if (!ResUtil::IsSafeName(configName)) {
        Log::Error(kTag, "SaveJsonConfig(): refused configuration name \"" +
                             std::string(configName) + "\"");
        return;
    }
    const std::string text = json::Serialize(jsonNode);
    if (text.empty())
        return;
    Log::Info(kTag, "SaveJsonConfig(): configName=" + std::string(configName) +
                        ", bytes=" + std::to_string(text.size()));
    ResUtil::SaveFile(fs::path(ResUtil::PersistDataPath()) / ConfigRelativePath(configName), text);
}

void ResManager::DeleteAllConfigs() {
    std::error_code ec;
    // A folder that does not exist is no error here. The packaged bundle stays open, so later
    // loads fall back to it.
    fs::remove_all(fs::path(ResUtil::PersistDataPath()) / ConfigFolderPath, ec);
    if (ec)
        Log::Error(kTag, "DeleteAllConfigs(): " + ec.message());
}

void ResManager::ReleaseConfigBundle() {
    // Clears tried together with the bundle, so the next packaged read opens the file again, under
    // the data path of that moment.
    Bundle() = {};
}

}  // namespace tolvaro
