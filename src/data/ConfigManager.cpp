/*
 * Resolves named configuration documents and keeps each outcome, misses included, in configMap as
 * a JSON value where null means missing. LoadConfigByName tries the map, then LoadDocument, then a
 * member of the master document, and stores what it found; getConfigByName only reads the map.
 * initConfig takes the feature thresholds from the master document and overwrites a fixed set of
 * map entries through Store, so those names answer differently before and after it.
 */
#include "data/ConfigManager.h"

#include "core/LogManager.h"
#include "data/ResManager.h"
#include "data/ResUtil.h"
#include "engine/Log.h"

namespace tolvaro {
namespace {

constexpr std::string_view kTag = "ConfigManager";

// The members of "game_config" that the first login copies over whatever was resolved.
constexpr std::string_view kCopiedMembers[] = {
    "special_cards",    "pet_func",       "pet_des",    "game_threshold",    "equip",
    "cards_for_chests", "rareCardIdList", "systemBool", "quest_bonus_wheel",
};

}  // namespace

// A refused name and a missing document both come back as a JSON null, so callers need only one
// is_null test.
json::value ConfigManager::LoadDocument(std::string_view name) {
    if (!ResUtil::IsSafeName(name)) {
        Log::Error(kTag,
                   "LoadConfigByName(): refused configuration name \"" + std::string(name) + "\"");
        return nullptr;
    }
    auto doc = ResManager::Instance().LoadJsonConfig(std::string(name));
    return doc ? std::move(*doc) : json::value(nullptr);
}

// The document is kept apart from configMap, so a fallback lookup does not create or depend on the
// map's own entry for it. A failed load is kept as null too and is not tried again.
const json::value& ConfigManager::GameConfigForFallback() {
    if (!_gameConfigFallback)
        _gameConfigFallback = LoadDocument(GameConfigName);
    return *_gameConfigFallback;
}

const json::value* ConfigManager::LoadConfigByName(std::string_view name) {
    if (auto it = configMap.find(name); it != configMap.end())
        return it->second.is_null() ? nullptr : &it->second;
    json::value node = LoadDocument(name);
    // The master document is not looked up as a member of itself.
    if (node.is_null() && name != GameConfigName) {
        const json::value& gameConfig = GameConfigForFallback();
        if (const auto* obj = gameConfig.if_object()) {
            if (const auto* member = obj->if_contains(name))
                node = *member;
        }
    }
    if (node.is_null())
        Log::Error(kTag,
                   "LoadConfigByName(): no configuration named \"" + std::string(name) + "\"");
    // A miss is stored as well, so its error is logged once and the sources are not searched
    // again. Map nodes do not move, so pointers handed out earlier survive later insertions.
    auto [it, inserted] = configMap.insert_or_assign(std::string(name), std::move(node));
    return it->second.is_null() ? nullptr : &it->second;
}

const json::value* ConfigManager::getConfigByName(std::string_view name) const {
    auto it = configMap.find(name);
    if (it == configMap.end() || it->second.is_null())
        return nullptr;
    return &it->second;
}

// Assigns into the existing entry when there is one: a pointer handed out earlier then sees the
// new content. Storing null makes both lookups report the name as missing.
void ConfigManager::Store(std::string_view name, json::value node) {
    configMap.insert_or_assign(std::string(name), std::move(node));
}

void ConfigManager::ReadThreshold(const json::object& general, std::string_view member,
                                  int32_t& field) {
    // An absent or unreadable entry keeps the built-in island: reading it as 0 would open the
    // feature on every island.
    const json::value* entry = general.if_contains(member);
    if (entry == nullptr || !entry->is_object()) {
        Log::Error(kTag, "initConfig(): game_config generalConfig \"" + std::string(member) +
                             "\" missing; openIslandId stays " + std::to_string(field));
        return;
    }
    json::Reader r(entry->get_object(), "game_config.generalConfig." + std::string(member));
    if (auto island = r.OptInt32("openIslandId"))
        field = *island;
    else
        Log::Error(kTag, "initConfig(): game_config generalConfig \"" + std::string(member) +
                             "\" has no openIslandId; it stays " + std::to_string(field));
}

void ConfigManager::initConfig(const json::value* socialConfig) {
    // Reuses the document if some earlier call already resolved it.
    const json::value* gameConfig = LoadConfigByName(GameConfigName);
    if (gameConfig == nullptr || !gameConfig->is_object()) {
        Log::Error(kTag, "initConfig(): game_config unavailable; thresholds keep their defaults");
        return;
    }
    // This refers to the map's own entry, which the Store calls below must not overwrite; the
    // copied names therefore must not include game_config.
    const json::object& game = gameConfig->get_object();

    const json::value* invite = nullptr;
    if (socialConfig != nullptr && socialConfig->is_object())
        invite = socialConfig->get_object().if_contains("inviteReward");
    // Stored even when the reply has no reward, so an older value under this name does not linger.
    Store("fbInviteFriendReward", invite ? *invite : json::value(nullptr));

    const json::value* generalValue = game.if_contains("generalConfig");
    if (generalValue != nullptr && generalValue->is_object()) {
        const json::object& general = generalValue->get_object();
        // Within a valid generalConfig an absent member is stored as null; without generalConfig
        // these three names keep what they had.
        for (std::string_view member : {"fbLoginReward", "newIslandReward", "equipFuncConfig"}) {
            const json::value* v = general.if_contains(member);
            Store(member, v ? *v : json::value(nullptr));
        }
        if (const json::value* log = general.if_contains("log"); log && log->is_object())
            LogManager::Instance().setLogSwitches(log->get_object());
        ReadThreshold(general, "quickBuild", _quickBuildOpenIsland);
        ReadThreshold(general, "autoSpin", _autoSpinOpen);
        ReadThreshold(general, "dailyBonus", _dailyBonusOpenIsland);
        ReadThreshold(general, "betMultiplier", _betOpenIsland);
        ReadThreshold(general, "cardCollect", _cardOpenIsland);
        ReadThreshold(general, "ad", _adOpen);
        // A count such as 1048576 replaces the cap; 0 or -1 is logged and the current cap stays.
        // An absent entry is no error.
        if (const json::value* cap = general.if_contains("downloadBufferMaxBytes")) {
            const std::optional<int64_t> bytes = json::AsInt(*cap);
            if (bytes && *bytes > 0)
                _downloadBufferMaxBytes = *bytes;
            else
                Log::Error(kTag,
                           "initConfig(): game_config generalConfig "
                           "\"downloadBufferMaxBytes\" is not a positive count; it stays " +
                               std::to_string(_downloadBufferMaxBytes));
        }
    } else {
        Log::Error(kTag, "initConfig(): game_config has no generalConfig object");
    }

    // A member the master document lacks becomes null, which hides a document resolved earlier
    // under that name and stops later lookups from loading it.
    for (std::string_view member : kCopiedMembers) {
        const json::value* v = game.if_contains(member);
        Store(member, v ? *v : json::value(nullptr));
    }
}

}  // namespace tolvaro
