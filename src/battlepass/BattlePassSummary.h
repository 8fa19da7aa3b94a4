#pragma once

#include <cstdint>
#include <vector>

#include "model/Item.h"

namespace tolvaro {

// Everything a whole reward track holds, free and premium together: one entry per item type
// with the counts added up (no item id), the most valuable first; the purchase screen shows
// the first ten in a grid of five columns when more than eight are shown, else four.
struct BattlePassSummary {
    static constexpr size_t kMaxShown = 10;

    std::vector<Item> items;
    size_t shown = 0;
    int columns = 4;

    static BattlePassSummary Build(const std::vector<std::vector<Item>>& freeTrack,
                                   const std::vector<std::vector<Item>>& passTrack);
    // Chests, cards and event items first; then ordinary items by ascending type number; the
    // types above 99 by their own value.
    static int32_t getItemPriority(ItemType type);
};

}  // namespace tolvaro
