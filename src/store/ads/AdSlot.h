#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "model/Item.h"

namespace tolvaro {

// Where a rewarded video is offered; the value is also the slot id in the server's ad
// configuration.
enum class RewardAdType : int32_t {
    SLOT_SCENE = 1,    // spin-video button and the more-spins offer
    ISALND_SCENE = 2,  // coin-video button and the more-coins offer
    MERGE_SCENE = 3,   // the equipment speed-up, shortened by the slot's equipCDTime
    DAILY_WHEEL = 4,   // the daily wheel's video spin
};

// One tier of a slot's bonus table: the reward of the videos countStart..countEnd of the day
// (countEnd -1: open-ended).
struct AdBonus {
    int32_t countStart = 0;
    int32_t countEnd = 0;
    std::vector<Item> items;

    static AdBonus Parse(const json::value& v);
};

// One rewarded-video slot of the server's configuration with the videos watched today, which
// are kept per player under the slot id followed by "_watchCount".
class AdSlot {
  public:
    // Reads "id", "placementId", "desc", "limitPerDay", "countBonus" and "equipCDTime". With
    // `needReset` (a new day) the stored count starts again at 0, otherwise it is read back.
    AdSlot(const json::object& json, bool needReset);

    int32_t slotId = 0;
    std::string placementId;
    std::string desc;
    int32_t limitPerDay = 0;
    std::vector<AdBonus> countBonus;
    int32_t equipCDTime = 0;  // seconds one video takes off an equipment upgrade
    int32_t watchCount = 0;

    int32_t getLimitCount() const { return limitPerDay; }
    int32_t getConfigId() const { return slotId; }
    int32_t getCDTime() const { return equipCDTime; }
    int32_t getWatchCount() const { return watchCount; }
    const std::string& getPlacementId() const { return placementId; }
    const std::string& getSlotName() const { return desc; }

    bool isReachLimit() const { return watchCount >= limitPerDay; }
    void addWatchCount();
    // The reward of the video just watched (`isCache`) or of the next one: the first tier
    // holding that count, an open-ended tier as soon as it is reached, else the last tier.
    // Empty when the slot has no tiers. For display only: the server pays its own count's tier.
    std::vector<Item> getBonus(bool isCache) const;
    void saveToStorage(int32_t count) const;

    // The per-player key of a slot's count: "2_watchCount".
    static std::string StorageKey(int32_t slotId);
};

}  // namespace tolvaro
