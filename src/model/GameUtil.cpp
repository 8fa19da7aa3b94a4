/*
 * Merges granted items into a display list, orders such lists by item type and computes how long a
 * bar animation runs. The functions keep no state; mergeItems works on a copy, while sortItems
 * reorders the caller's vector and returns a reference to that same vector.
 */
#include "model/GameUtil.h"

#include <algorithm>
#include <cmath>

namespace tolvaro {

bool GameUtil::canMerge(ItemType itemType) {
    switch (itemType) {
        case ItemType::Coin:
        case ItemType::Spins:
        case ItemType::Gem:
        case ItemType::PetExp:
        case ItemType::PetFoodComm:
            return true;
        default:
            return false;
    }
}

std::vector<Item> GameUtil::mergeItems(const std::vector<Item>& originItems,
                                       const std::vector<Item>& newItems) {
    std::vector<Item> merged = originItems;
    for (const Item& item : newItems) {
        if (item.itemType == ItemType::Card || item.itemType == ItemType::Equip)
            continue;
        if (canMerge(item.itemType)) {
            // The search covers entries appended earlier in this loop too: new coins of 100 and 50
            // with no coins in originItems end as one entry of 150. Duplicates already within
            // originItems are not joined.
            auto same = std::find_if(merged.begin(), merged.end(),
                                     [&](const Item& m) { return m.itemType == item.itemType; });
            if (same != merged.end()) {
                same->itemCount += item.itemCount;
                continue;
            }
        }
        merged.push_back(item);
    }
    return merged;
}

int GameUtil::getItemPriority(ItemType itemType) {
    switch (itemType) {
        case ItemType::Box:
            return 10000;
        case ItemType::GiftBox:
            return 9900;
        case ItemType::RandomCard:
            return 9800;
        case ItemType::DynamicCard:
            return 9700;
        case ItemType::WildCard:
            return 99;
        case ItemType::ItemToActivity:
            return 9;
        case ItemType::RandomBuilding:
            return 8;
        default:
            // The offset puts ordinary types above wild cards at 99: type value 5 gives 105.
            // ItemToActivity at 9 and RandomBuilding at 8 sort behind the wild cards.
            return static_cast<int>(itemType) + 100;
    }
}

std::vector<Item>& GameUtil::sortItems(std::vector<Item>& items) {
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        // The comparison must stay strict; >= would break the ordering that std::stable_sort
        // requires for equal priorities.
        return getItemPriority(a.itemType) > getItemPriority(b.itemType);
    });
    return items;
}

float GameUtil::getDiffPercentTime(float nowPercent, float lastPercent) {
    // The square root makes long moves relatively quicker: no change takes 8/60 s, a quarter of
    // the bar (5 * 3 + 8) / 60, about 0.38 s, and the full bar 38/60, about 0.63 s.
    return (std::sqrt(std::fabs(nowPercent - lastPercent) * 100.0f) * 3.0f + 8.0f) / 60.0f;
}

}  // namespace tolvaro
