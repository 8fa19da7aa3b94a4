#pragma once

#include <optional>
#include <string>

#include <boost/json/object.hpp>

#include "engine/Assets.h"

namespace tolvaro {

// How an event that an item grants shows itself, from the item's configuration in the
// registry (ActivityManager::getItemToActivityConfig; null when the item has none): its
// banner name names the bundle that holds its atlas and animation.

// "bannerName", else "activityName"; empty without a configuration.
std::string ItemEventBannerName(const boost::json::object* config);
// "Extra/<banner lower case>_item.bdl"; empty for a banner that may not name a bundle.
std::string ItemEventBundlePath(const std::string& bannerName);
// "<banner>_<key>" when the banner's atlas holds it.
std::optional<std::string> ItemEventSprite(const boost::json::object* config,
                                           const std::string& key);
// The banner's animation, for a configuration that has one.
TemplatePtr ItemEventAnimPrefab(const boost::json::object* config);
// The item's duration text ("2day", "3 hours"); empty without a configuration.
std::string ItemEventDuration(const boost::json::object* config);

}  // namespace tolvaro
