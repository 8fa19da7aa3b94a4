/*
 * Turns the table of card sets and the player's owned cards into one flat list of rows. Build
 * first sorts the cards of each unlocked set into owned and missing, then orders the sets that
 * stay, and last cuts each into a title row and rows of cards.
 */
#include "cards/QKWildCardCell.h"

#include <algorithm>

#include "data/TableManager.h"
#include "profile/HProfileManager.h"

namespace tolvaro {

WildCardRows WildCardRows::Build(int32_t islandId, bool showLackOnly) {
    struct Listed {
        const TableCardPack* pack;
        bool complete;
        std::vector<int32_t> cards;
    };
    WildCardRows rows;
    const auto* packs = TableManager::GetCardPacks();
    if (packs == nullptr)
        return rows;
    const HProfileManager& profiles = HProfileManager::Instance();
    std::vector<Listed> kept;
    for (const TableCardPack& pack : *packs) {
        if (pack.unlockIslandId > islandId)
            continue;
        Listed listed{&pack, false, {}};
        int32_t owned = 0;
        int32_t missing = 0;
        int32_t lastMissing = 0;
        const std::vector<int32_t> cards = pack.cards.value_or(std::vector<int32_t>{});
        for (int32_t card : cards) {
            const bool has = profiles.HasCard(card);
            if (!showLackOnly || !has)
                listed.cards.push_back(card);
            if (has) {
                ++owned;
            } else {
                ++missing;
                lastMissing = card;
            }
        }
        // A set without cards has nothing missing and so counts as complete.
        listed.complete = missing == 0;
        // lastMissing holds the latest missing card, which is the only one just when the count is
        // 1.
        if (missing == 1)
            rows.cardPackLastCardList.insert(lastMissing);
        // Stored before the filter below, so complete sets have their count even when they are not
        // listed.
        rows.cardPackCardCountDic[pack.id] = owned;
        if (!(showLackOnly && listed.complete))
            kept.push_back(std::move(listed));
    }
    std::stable_sort(kept.begin(), kept.end(), [](const Listed& a, const Listed& b) {
        // With set 1 complete and sets 2 and 3 not, the order becomes 2, 3, 1.
        return a.complete != b.complete ? !a.complete : a.pack->id < b.pack->id;
    });
    for (const Listed& set : kept) {
        QKWildCardCell title;
        title.isTitle = true;
        title.cardPackID = set.pack->id;
        title.isComplete = set.complete;
        title.completeReward = set.pack->rewardItems;
        rows.cells.push_back(std::move(title));
        for (size_t i = 0; i < set.cards.size(); i += kCardColumn) {
            QKWildCardCell row;
            row.cardPackID = set.pack->id;
            // Seven cards give rows of 3, 3 and 1: i runs 0, 3, 6, and the last end is min(7, 9) =
            // 7.
            const size_t end = std::min(set.cards.size(), i + kCardColumn);
            row.cardList.assign(set.cards.begin() + static_cast<long>(i),
                                set.cards.begin() + static_cast<long>(end));
            rows.cells.push_back(std::move(row));
        }
    }
    return rows;
}

}  // namespace tolvaro
