#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "model/Item.h"

namespace tolvaro {

// One row of the wild-card list: a set's title or up to three of its cards.
struct QKWildCardCell {
    bool isTitle = false;
    int32_t cardPackID = 0;
    bool isComplete = false;
    std::optional<std::vector<Item>> completeReward;
    std::vector<int32_t> cardList;
};

// The rows of the open sets for a player on `islandId`: incomplete sets first, then by id;
// in the lacking-only mode only missing cards and no complete set. Also the owned count of
// every listed set and the cards that are the only one missing from their set.
struct WildCardRows {
    static constexpr int kCardColumn = 3;

    std::vector<QKWildCardCell> cells;
    std::map<int32_t, int32_t> cardPackCardCountDic;
    std::set<int32_t> cardPackLastCardList;

    static WildCardRows Build(int32_t islandId, bool showLackOnly);
};

}  // namespace tolvaro
