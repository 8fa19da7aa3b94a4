/*
 * Folds the free and the premium track into one list with a single entry per item type, ranks the
 * entries by a fixed priority and sizes the grid for the purchase screen. Build merges first, then
 * sorts, then derives the shown count and columns from the merged list, so the steps cannot be
 * swapped.
 */
#include "battlepass/BattlePassSummary.h"

#include <algorithm>

namespace tolvaro {

int32_t BattlePassSummary::getItemPriority(ItemType type) {
    switch (type) {
        case ItemType::Box:
            return 10000;
        case ItemType::RandomCard:
            return 18000;
        case ItemType::DynamicCard:
            return 19000;
        case ItemType::WildCard:
            return 20000;
        case ItemType::GiftBox:
            return 9900;
        case ItemType::ItemToActivity:
            return 9600;
        default:
            break;
    }
    // Up to 99 a smaller type number ranks higher: type 3 gives 997, type 20 gives 980. From 100
    // on the number itself is the rank, so type 150 sorts below both.
    const int32_t t = static_cast<int32_t>(type);
    return t > 99 ? t : 1000 - t;
}

BattlePassSummary BattlePassSummary::Build(const std::vector<std::vector<Item>>& freeTrack,
                                           const std::vector<std::vector<Item>>& passTrack) {
    BattlePassSummary s;
    const auto add = [&s](const std::vector<std::vector<Item>>& track) {
        for (const std::vector<Item>& stage : track)
            for (const Item& item : stage) {
                auto it = std::find_if(s.items.begin(), s.items.end(),
                                       [&](const Item& e) { return e.itemType == item.itemType; });
                if (it != s.items.end()) {
                    it->itemCount += item.itemCount;
                } else {
                    Item entry;
                    entry.itemType = item.itemType;
                    entry.itemCount = item.itemCount;
                    s.items.push_back(entry);
                }
            }
    };
    add(freeTrack);
    add(passTrack);
    // The sort is stable, so types of equal priority stay in the order they were first met, free
    // track before premium.
    std::stable_sort(s.items.begin(), s.items.end(), [](const Item& a, const Item& b) {
        return getItemPriority(a.itemType) > getItemPriority(b.itemType);
    });
    s.shown = std::min(kMaxShown, s.items.size());
    s.columns = s.shown > 8 ? 5 : 4;
    return s;
}

}  // namespace tolvaro
