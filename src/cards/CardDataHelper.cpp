/*
 * Holds the selection of spare copies for one recycle trade together with its star total. The
 * constructor takes a snapshot of the spares; autoSelect, clearAutoSelect and updateManual then
 * move the counts. Each of them changes totalStar by the same step, which keeps it equal to the
 * sum of star times selectCount over the records. toCardMap turns the result into the request's
 * map and limits it again by the collection as it is then.
 */
#include "cards/CardDataHelper.h"

#include <algorithm>
#include <utility>

#include "data/TableManager.h"
#include "model/TableRows.h"
#include "profile/HProfileManager.h"

namespace tolvaro {
namespace {

// A part of a give-back: `count` automatic copies of exactly `star` stars.
struct Part {
    int32_t star;
    int32_t count;
};

// The give-backs tried for an excess, first that can be formed wins.
const std::vector<std::vector<Part>>& GiveBackCandidates(int32_t excess) {
    static const std::vector<std::vector<Part>> none;
    // Row excess - 1 lists the ways to remove that many stars, fewest copies first. For 3 stars
    // too many: one three-star copy, else a two and a one, else three ones. An excess above 4 has
    // no row, so nothing is given back.
    static const std::vector<std::vector<std::vector<Part>>> table = {
        {{{1, 1}}},
        {{{2, 1}}, {{1, 2}}},
        {{{3, 1}}, {{2, 1}, {1, 1}}, {{1, 3}}},
        {{{4, 1}}, {{3, 1}, {1, 1}}, {{2, 2}}, {{1, 4}}},
    };
    if (excess < 1 || excess > static_cast<int32_t>(table.size()))
        return none;
    return table[static_cast<size_t>(excess - 1)];
}

}  // namespace

CardDataHelper::CardDataHelper(const std::vector<const TableCard*>& spareCards, int32_t needStar)
    : totalNeedStar(needStar) {
    const HProfileManager& profiles = HProfileManager::Instance();
    for (const TableCard* row : spareCards) {
        // Skipping ids already recorded leaves one record per card, so the first match in Find is
        // the only one.
        if (row == nullptr || Find(row->id) != nullptr)
            continue;
        ItemCardData data;
        data.cardId = row->id;
        // One copy is held back from recycling: 4 owned give 3 spare, and a card not owned gives 0
        // instead of -1.
        data.totalCount = std::max(0, profiles.GetCardCount(row->id) - 1);
        data.rare = TableManager::isRareCard(row->id);
        data.star = row->starLevel;
        itemDataDic.push_back(data);
        cardIdList.push_back(row->id);
    }
}

void CardDataHelper::autoSelect() {
    bool full = totalStar >= totalNeedStar;
    for (ItemCardData& data : itemDataDic) {
        if (full)
            break;
        if (data.rare)
            continue;
        // Copies go in one at a time, so the last one may overshoot: with 10 stars needed and 8
        // selected, a three-star copy makes 11 and GiveBack looks for 1 star to remove.
        while (data.totalCount - data.selectCount > 0) {
            ++data.selectCount;
            ++data.autoCount;
            totalStar += data.star;
            if (totalStar >= totalNeedStar) {
                full = true;
                break;
            }
        }
    }
    if (totalStar <= totalNeedStar)
        return;
    GiveBack(totalStar - totalNeedStar);
}

bool CardDataHelper::GiveBack(int32_t excess) {
    for (const std::vector<Part>& candidate : GiveBackCandidates(excess)) {
        // All ids of a candidate are gathered before any count changes, so one that fails halfway
        // leaves the selection as it was. The parts of a candidate name different star values, so
        // no copy is gathered twice.
        std::vector<int32_t> ids;
        bool formed = true;
        for (const Part& part : candidate) {
            std::vector<int32_t> copies = AutoCopies(part.star, part.count);
            if (copies.empty()) {
                formed = false;
                break;
            }
            ids.insert(ids.end(), copies.begin(), copies.end());
        }
        if (!formed)
            continue;
        for (int32_t id : ids) {
            ItemCardData* data = Record(id);
            --data->autoCount;
            --data->selectCount;
            totalStar -= data->star;
        }
        return true;
    }
    return false;
}

std::vector<int32_t> CardDataHelper::AutoCopies(int32_t star, int32_t count) const {
    std::vector<int32_t> ids;
    for (const ItemCardData& data : itemDataDic) {
        if (data.star != star)
            continue;
        for (int32_t k = 0; k < data.autoCount && static_cast<int32_t>(ids.size()) < count; ++k)
            ids.push_back(data.cardId);
        if (static_cast<int32_t>(ids.size()) == count)
            return ids;
    }
    return {};
}

void CardDataHelper::clearAutoSelect() {
    for (ItemCardData& data : itemDataDic) {
        if (data.autoCount <= 0)
            continue;
        data.selectCount -= data.autoCount;
        totalStar -= data.autoCount * data.star;
        data.autoCount = 0;
    }
}

void CardDataHelper::updateManual(int32_t cardId, int32_t count) {
    // Turns automatic copies into hand-picked ones while selectCount stays the same, so a later
    // clearAutoSelect no longer removes them. This happens even when the card id is not listed.
    for (ItemCardData& data : itemDataDic) {
        data.manulCount = data.selectCount;
        data.autoCount = 0;
    }
    ItemCardData* data = Record(cardId);
    if (data == nullptr)
        return;
    const int32_t old = data->manulCount;
    const int32_t now =
        count <= 0 ? std::max(0, old + count) : std::min(data->totalCount, old + count);
    data->manulCount = now;
    data->selectCount = now;
    // Uses the change after clamping: adding 1 to a card with all 3 spares selected leaves 3 and
    // adds no stars.
    totalStar += data->star * (now - old);
}

int32_t CardDataHelper::getSelectCardNum(int32_t cardId) const {
    const ItemCardData* data = Find(cardId);
    return data ? data->selectCount : 0;
}

const ItemCardData* CardDataHelper::Find(int32_t cardId) const {
    auto it = std::find_if(itemDataDic.begin(), itemDataDic.end(),
                           [cardId](const ItemCardData& d) { return d.cardId == cardId; });
    return it == itemDataDic.end() ? nullptr : &*it;
}

ItemCardData* CardDataHelper::Record(int32_t cardId) {
    // The cast is legal because this method is non-const, so the records it reaches may be
    // modified.
    return const_cast<ItemCardData*>(std::as_const(*this).Find(cardId));
}

std::map<int32_t, int32_t> CardDataHelper::toCardMap() const {
    const HProfileManager& profiles = HProfileManager::Instance();
    std::map<int32_t, int32_t> cardMap;
    for (const ItemCardData& data : itemDataDic) {
        const int32_t spare = std::max(0, profiles.GetCardCount(data.cardId) - 1);
        const int32_t copies = std::min(data.selectCount, spare);
        if (copies > 0)
            cardMap[data.cardId] = copies;
    }
    return cardMap;
}

}  // namespace tolvaro
