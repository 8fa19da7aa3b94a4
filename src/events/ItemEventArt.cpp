/*
 * Turns an item's JSON configuration into the names, assets and text that present its event, and
 * keeps no state of its own. The banner name is the key to the art: the sprite and animation
 * lookups build its bundle path only as a check and load nothing when that is empty. Functions
 * that take a configuration accept null and return an empty result.
 */
#include "events/ItemEventArt.h"

#include <algorithm>
#include <cstdint>

#include "core/LocaleManager.h"
#include "core/TimeUtil.h"
#include "data/AtlasLoader.h"
#include "data/ResManager.h"
#include "data/ResUtil.h"
#include "engine/Json.h"
#include "engine/TextBytes.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "ActivityManager";

}  // namespace

std::string ItemEventBannerName(const boost::json::object* config) {
    if (!config)
        return {};
    json::Reader r(*config, kTag);
    std::string banner = r.String("bannerName");
    return banner.empty() ? r.String("activityName") : banner;
}

std::string ItemEventBundlePath(const std::string& bannerName) {
    if (bannerName.empty() || !ResUtil::IsSafeName(bannerName))
        return {};
    // Only the part after ExtraPath is lower-cased.
    return ResManager::ExtraPath + text::AsciiLower(bannerName + "_item" + ResManager::ABPattern);
}

std::optional<std::string> ItemEventSprite(const boost::json::object* config,
                                           const std::string& key) {
    if (!config)
        return std::nullopt;
    const std::string banner = ItemEventBannerName(config);
    if (ItemEventBundlePath(banner).empty())
        return std::nullopt;
    SpriteAtlasPtr atlas = AtlasLoader::Instance().getItemToActivityAtlas(banner);
    // Unlike the bundle path, the sprite name keeps the banner's case: "Summer" with key "title"
    // looks for "Summer_title".
    const std::string sprite = banner + "_" + key;
    if (!atlas || !atlas->HasSprite(sprite))
        return std::nullopt;
    return sprite;
}

TemplatePtr ItemEventAnimPrefab(const boost::json::object* config) {
    if (!config || json::Reader(*config, kTag).Int32("hasAnim") != 1)
        return nullptr;
    const std::string banner = ItemEventBannerName(config);
    if (ItemEventBundlePath(banner).empty())
        return nullptr;
    return ResManager::Instance().LoadItemToActivityPrefab(banner, "spineAnim");
}

std::string ItemEventDuration(const boost::json::object* config) {
    if (!config)
        return {};
    // The value is taken as a length in milliseconds, so 7200000 becomes 7200 s. Clamping before
    // the cast turns negative values into 0 and keeps large ones from overflowing int32_t.
    const int64_t seconds = json::Reader(*config, kTag).Int("endTime") / 1000;
    return TimeUtil::getFormatTimeStr(
        static_cast<int32_t>(std::clamp<int64_t>(seconds, 0, INT32_MAX)),
        [](std::string_view key) { return LocaleManager::L(key); });
}

}  // namespace tolvaro
