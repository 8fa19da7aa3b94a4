/*
 * Collects the asset bundles a set of rewards needs, one call of Add per item, and then hands them
 * out as two path lists. Both collections are maps keyed by name, which removes duplicates and
 * fixes the order.
 */
#include "events/RewardBundlePaths.h"

#include <boost/json/object.hpp>

#include "data/ResManager.h"
#include "events/ActivityManager.h"
#include "events/ItemEventArt.h"

namespace tolvaro {
namespace {

std::vector<std::string> PathsOf(const std::map<std::string, std::string>& byName) {
    std::vector<std::string> out;
    out.reserve(byName.size());
    // The order is that of strings, not numbers: "box_10" comes before "box_2".
    for (const auto& [name, path] : byName)
        out.push_back(path);
    return out;
}

}  // namespace

bool RewardBundlePaths::Add(const Item& item) {
    if (item.itemType == ItemType::Box) {
        // Item id 7 becomes "box_7", used both as the key and as the file name between the box
        // folder and the bundle suffix.
        const std::string name = "box_" + std::to_string(item.itemId);
        _boxes[name] = std::string(ResManager::BoxPath) + name + ResManager::ABPattern;
        return true;
    }
    if (item.itemType != ItemType::ItemToActivity || !ActivityManager::HasInstance())
        return true;
    const boost::json::object* config =
        ActivityManager::Instance().getItemToActivityConfig(item.itemId);
    if (!config)
        return true;
    const std::string banner = ItemEventBannerName(config);
    const std::string path = ItemEventBundlePath(banner);
    // The one case that returns false; nothing is stored, so no empty path can reach the lists.
    if (path.empty())
        return false;
    _itemToActivity[banner] = path;
    return true;
}

std::vector<std::string> RewardBundlePaths::BoxPaths() const {
    return PathsOf(_boxes);
}

std::vector<std::string> RewardBundlePaths::ItemToActivityPaths() const {
    return PathsOf(_itemToActivity);
}

}  // namespace tolvaro
