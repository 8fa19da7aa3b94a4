#pragma once

#include <vector>

#include "model/Item.h"

namespace tolvaro {

// Preparing lists of granted items for presentation, and the pace of progress bars.
class GameUtil {
  public:
    // Coins, spins, gems, pet experience and common pet food add up into one entry.
    static bool canMerge(ItemType itemType);
    // `originItems` followed by `newItems`, where a mergeable new item adds its count to the
    // first entry of its type; cards and equipment among the new items are dropped. The result
    // is a new list: the caller's records are left as they were.
    static std::vector<Item> mergeItems(const std::vector<Item>& originItems,
                                        const std::vector<Item>& newItems);
    // Chests and random grants first, then ordinary items by type number, wild cards last.
    static int getItemPriority(ItemType itemType);
    // Sorts in place by descending priority (equal priorities keep their order).
    static std::vector<Item>& sortItems(std::vector<Item>& items);
    // Seconds a progress bar takes to move from `lastPercent` to `nowPercent` (fractions of the
    // full bar). A shrinking bar takes as long as a growing one over the same distance.
    static float getDiffPercentTime(float nowPercent, float lastPercent);
};

}  // namespace tolvaro
