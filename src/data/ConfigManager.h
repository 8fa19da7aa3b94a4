#pragma once

#include <boost/json/value.hpp>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/Singleton.h"
#include "engine/Json.h"

namespace tolvaro {

// The one place that hands out named configuration documents. A name resolves, once per run,
// against: what was resolved before (also "nothing"), the downloaded copy in the cache, the
// packaged configuration bundle, and last a top-level member of the packaged master document
// "game_config". After the first login a fixed set of members of "game_config" replaces
// whatever was resolved for those names, and the feature-unlock islands are read from it.
class ConfigManager : public Singleton<ConfigManager> {
  public:
    static constexpr std::string_view GameConfigName = "game_config";

    // The document, or null when none of the sources has it. Pointers stay valid until
    // Release; the entry of a name copied by initConfig changes content in place.
    const json::value* LoadConfigByName(std::string_view name);
    // What was resolved so far for the name, or null; never loads.
    const json::value* getConfigByName(std::string_view name) const;
    // Fills the cache from "game_config" and the login reply's "socialConfig" (may be null).
    void initConfig(const json::value* socialConfig);

    // First island on which each feature opens (a feature is open when island id >= it).
    int32_t quickBuildOpenIsland() const { return _quickBuildOpenIsland; }
    int32_t cardOpenIsland() const { return _cardOpenIsland; }
    int32_t betOpenIsland() const { return _betOpenIsland; }
    int32_t dailyBonusOpenIsland() const { return _dailyBonusOpenIsland; }
    int32_t autoSpinOpen() const { return _autoSpinOpen; }
    int32_t adOpen() const { return _adOpen; }
    // The largest body a download may hold in memory (manifests, version lists, tables,
    // pictures): "generalConfig"/"downloadBufferMaxBytes" of "game_config", else 32 MiB.
    static constexpr int64_t kDefaultDownloadBufferMaxBytes = 32LL << 20;
    int64_t downloadBufferMaxBytes() const { return _downloadBufferMaxBytes; }

  private:
    friend class Singleton<ConfigManager>;
    ConfigManager() = default;

    // Cache copy, then the packaged bundle; null for an unsafe name or a missing document.
    static json::value LoadDocument(std::string_view name);
    const json::value& GameConfigForFallback();
    void Store(std::string_view name, json::value node);
    void ReadThreshold(const json::object& general, std::string_view member, int32_t& field);

    std::map<std::string, json::value, std::less<>> configMap;
    // "game_config" as loaded for the last-resort lookup of other names: parsed once per run
    // rather than once per missing name.
    std::optional<json::value> _gameConfigFallback;
    int32_t _quickBuildOpenIsland = 1;
    int32_t _cardOpenIsland = 3;
    int32_t _betOpenIsland = 3;
    int32_t _dailyBonusOpenIsland = 1;
    int32_t _autoSpinOpen = 2;
    int32_t _adOpen = 3;
    int64_t _downloadBufferMaxBytes = kDefaultDownloadBufferMaxBytes;
};

}  // namespace tolvaro
