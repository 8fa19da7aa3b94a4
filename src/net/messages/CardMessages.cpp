/*
 * Writes the card-trade requests and reads their replies. Each reply runs the base Parse, resets
 * its own fields, and fills them from the JSON only if Succeed() holds, so after a failure they
 * are zero, empty or absent.
 */
#include "net/messages/CardMessages.h"

#include "model/MessageReaders.h"

namespace tolvaro {

json::object QKC2SSkipCdForChest::ToJson() const {
    return msg::SingleKeyBody("boxId", boxId);
}

void QKS2CSkipCdForChest::Parse(const json::value& json) {
    QKS2C::Parse(json);
    boxId = 0;
    cardsForChestInfo = {};
    if (!Succeed())
        return;
    json::Reader r(json, ClassName());
    boxId = msg::Int32(r, "boxId");
    cardsForChestInfo = CardsForChestInfo::Parse(r.Value("cardsForChestsInfo"),
                                                 "QKS2CSkipCdForChest.cardsForChestsInfo");
}

json::object QKC2SRecycleCards::ToJson() const {
    json::object cards;
    // Keys are card ids as text, since JSON keys are strings: {12: 2, 15: 0} is sent as {"12": 2}.
    // If no entry reaches 1, "cardMap" still goes out as an empty object.
    for (const auto& [cardId, copies] : cardMap)
        if (copies >= 1)
            cards[std::to_string(cardId)] = copies;
    json::object body;
    body["boxId"] = boxId;
    body["cardMap"] = std::move(cards);
    return body;
}

void QKS2CRecycleCards::Parse(const json::value& json) {
    QKS2C::Parse(json);
    items.clear();
    boxId = 0;
    // Assigned a fresh value, so the chest state of an earlier reply does not outlive a failed
    // one.
    cardsForChestInfo = {};
    cardPackRewards.reset();
    if (!Succeed())
        return;
    json::Reader r(json, ClassName());
    items = msg::Items(r, "items");
    boxId = msg::Int32(r, "boxId");
    cardsForChestInfo = CardsForChestInfo::Parse(r.Value("cardsForChestsInfo"),
                                                 "QKS2CRecycleCards.cardsForChestsInfo");
    cardPackRewards = msg::RewardsWhenSent(r, "cardPackRewards");
}

json::object QKC2SExchangeWildCard::ToJson() const {
    json::object body;
    body["guid"] = guid;
    body["normalCardId"] = normalCardId;
    return body;
}

void QKS2CExchangeWildCard::Parse(const json::value& json) {
    QKS2C::Parse(json);
    normalCard.reset();
    cardPackRewards.reset();
    if (!Succeed())
        return;
    json::Reader r(json, ClassName());
    normalCard = Item::Parse(r.Value("normalCard"), "QKS2CExchangeWildCard.normalCard");
    cardPackRewards = msg::RewardsWhenSent(r, "cardPackRewards");
}

}  // namespace tolvaro
