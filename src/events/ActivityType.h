#pragma once

#include <cstdint>

namespace tolvaro {

// The live-event types the server names in "activityType". Ids 6 to 10 name no event.
class ActivityType {
  public:
    static constexpr int32_t COMMON_SYMBOL_COLLECT = 1;
    static constexpr int32_t NEW_SYMBOL_COLLECT = 2;
    static constexpr int32_t TOURNAMENT = 3;
    static constexpr int32_t MULTI_TIERS_PACK = 4;
    static constexpr int32_t SPECIAL_OFFER = 5;
    static constexpr int32_t GOLDEN_TRADE = 11;
    static constexpr int32_t CARDS_BOOM = 12;
    static constexpr int32_t BET_BLAST = 13;
    static constexpr int32_t ISLAND_MASTER = 14;
    static constexpr int32_t CARD_SET_BOOST = 15;
    static constexpr int32_t LUCKY_BUBBLE = 16;
    static constexpr int32_t COUPON = 17;
    static constexpr int32_t VoyageTreasure = 18;
    static constexpr int32_t ISLAND_MANIA = 19;
    static constexpr int32_t COIN_BOOM = 20;
    static constexpr int32_t VikingQuest = 21;
    static constexpr int32_t ISLAND_RUSH = 22;
    static constexpr int32_t BATTLE_PASS = 23;

    static bool isCollectActivity(int32_t type) {
        return type == COMMON_SYMBOL_COLLECT || type == NEW_SYMBOL_COLLECT;
    }

    // Order of event icons in the right-edge column, highest first: the collect events, the
    // tournament above them, the rest by type.
    static int32_t getPriority(int32_t type) {
        if (isCollectActivity(type))
            return 500;
        if (type == TOURNAMENT)
            return 1000;
        return 100 - type;
    }
};

}  // namespace tolvaro
