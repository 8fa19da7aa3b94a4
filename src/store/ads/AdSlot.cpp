/*
 * Builds slots and their bonus tiers from the server's JSON and keeps each slot's count of watched
 * videos in the player's local storage.
 */
#include "store/ads/AdSlot.h"

#include <algorithm>
#include <boost/json.hpp>

#include "core/LocalStorage.h"

namespace tolvaro {
namespace {

constexpr const char* kOwner = "AdSlot";

}  // namespace

AdBonus AdBonus::Parse(const json::value& v) {
    json::Reader r(v, "AdBonus");
    AdBonus bonus;
    bonus.countStart = r.Int32("countStart");
    bonus.countEnd = r.Int32("countEnd");
    bonus.items = ParseItems(r.Value("items"), "AdBonus.items").value_or(std::vector<Item>{});
    return bonus;
}

AdSlot::AdSlot(const json::object& json, bool needReset) {
    json::Reader r(json, kOwner);
    slotId = r.Int32("id");
    placementId = r.String("placementId");
    desc = r.String("desc");
    limitPerDay = r.Int32("limitPerDay");
    if (const json::array* tiers = r.Array("countBonus"))
        for (const json::value& tier : *tiers)
            countBonus.push_back(AdBonus::Parse(tier));
    equipCDTime = r.Int32("equipCDTime");
    if (needReset) {
        watchCount = 0;
        // The zero is written out as well, so that a later construction on the same day does not
        // read yesterday's count.
        saveToStorage(0);
    } else {
        const int64_t stored =
            LocalStorage::GetInt(StorageKey(slotId), 0, LocalStorage::Scope::Player);
        // The stored value is 64 bits wide; clamping keeps a negative or oversized one from
        // turning into a nonsense count.
        watchCount = static_cast<int32_t>(std::clamp<int64_t>(stored, 0, INT32_MAX));
    }
}

void AdSlot::addWatchCount() {
    ++watchCount;
    saveToStorage(watchCount);
}

std::vector<Item> AdSlot::getBonus(bool isCache) const {
    if (countBonus.empty())
        return {};
    // With tiers 1..2 and 3..5 and two videos watched, `isCache` looks up 2 and gets the first
    // tier, while the next video looks up 3 and gets the second. Past 5, the last tier is used.
    const int32_t n = isCache ? std::max(watchCount, 0) : watchCount + 1;
    for (const AdBonus& tier : countBonus) {
        if (tier.countEnd == -1 || (tier.countStart <= n && n <= tier.countEnd))
            return tier.items;
    }
    return countBonus.back().items;
}

void AdSlot::saveToStorage(int32_t count) const {
    LocalStorage::SetInt(StorageKey(slotId), count, LocalStorage::Scope::Player);
}

std::string AdSlot::StorageKey(int32_t slotId) {
    return std::to_string(slotId) + std::string(LocalStorage::Key::_watchCount);
}

}  // namespace tolvaro
