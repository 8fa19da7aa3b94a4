#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace tolvaro {

struct TableCard;

// One listed card of the recycle screen: its spare copies when the screen opened and how many
// of them are selected, by hand and by the automatic selection.
struct ItemCardData {
    int32_t cardId = 0;
    int32_t totalCount = 0;
    bool rare = false;
    int32_t star = 0;
    int32_t selectCount = 0;  // always manulCount + autoCount
    int32_t manulCount = 0;
    int32_t autoCount = 0;
};

// The recycle screen's selection of spare copies for one chest: what is selected, the stars it
// is worth and the "cardMap" the trade request sends. Lives with its screen; the server decides
// what the trade grants.
class CardDataHelper {
  public:
    // One record per row in row order; spare copies and the rare flag from the collection and
    // the rare list.
    CardDataHelper(const std::vector<const TableCard*>& spareCards, int32_t needStar);

    // Tops the selection up with non-rare copies in list order until the chest is full, then
    // gives back the smallest set of automatic copies that removes the excess, when one exists.
    void autoSelect();
    void clearAutoSelect();
    // A hand change of +1 or -1 copy; the whole selection becomes a hand selection first.
    void updateManual(int32_t cardId, int32_t count);

    int32_t getSelectCardNum(int32_t cardId) const;
    int32_t getTotalStar() const { return totalStar; }
    int32_t getTotalNeedStar() const { return totalNeedStar; }
    bool canAddCard() const { return totalStar < totalNeedStar; }
    int32_t getCardKind() const { return static_cast<int32_t>(cardIdList.size()); }
    const std::vector<int32_t>& getCardIdList() const { return cardIdList; }
    const ItemCardData* Find(int32_t cardId) const;

    // Card id to selected copies (the trade's "cardMap"), for cards with a selected copy. A card
    // is never offered beyond the spare copies the player owns now: copies spent since the
    // screen opened are left out.
    std::map<int32_t, int32_t> toCardMap() const;

  private:
    ItemCardData* Record(int32_t cardId);
    bool GiveBack(int32_t excess);
    // Automatic copies of exactly `star` stars, `count` of them in list order (repeats from one
    // card up to its automatic count); empty when there are not enough.
    std::vector<int32_t> AutoCopies(int32_t star, int32_t count) const;

    std::vector<ItemCardData> itemDataDic;  // in list order
    std::vector<int32_t> cardIdList;
    int32_t totalStar = 0;
    int32_t totalNeedStar = 0;
};

}  // namespace tolvaro
