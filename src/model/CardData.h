#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/Json.h"

namespace tolvaro {

// The player's card collection inside the profile: owned cards with their copy counts, in the
// order in which they first arrived.
class CardData {
  public:
    struct Card {
        int32_t id = 0;
        int32_t count = 0;
        bool operator==(const Card&) const = default;
    };

    CardData() = default;

    // Nullopt for an absent or null node. "cards" is an object of card id (decimal text) to
    // count; keys that are not ids are logged and left out.
    static std::optional<CardData> Parse(const json::value* v, std::string_view owner = "CardData");
    json::object ToJson() const;

    int32_t GetCardCount(int32_t cardId) const;
    bool HasCard(int32_t cardId) const { return GetCardCount(cardId) > 0; }
    // Adds copies; true when the card arrives for the first time: it was not in the list or
    // held no copy (the profile gives such a card its stars and new marks).
    bool AddCard(int32_t cardId, int32_t cnt);
    // Sets the count, appending the card when it is missing; a count of 0 keeps the card
    // listed without copies.
    void UpdateCard(int32_t cardId, int32_t cnt);
    // Takes copies away; a card spent to 0 or less leaves the list, so a later copy is a first
    // arrival again. Unknown cards: nothing.
    void CostCard(int32_t cardId, int32_t cnt);
    // Ids of cards held more than once, in list order.
    std::vector<int32_t> getSpareCardIdList() const;

    const std::optional<std::vector<Card>>& cards() const { return _cards; }
    const std::optional<std::vector<int32_t>>& cardPacks() const { return _cardPacks; }

    bool operator==(const CardData&) const = default;

  private:
    Card* Find(int32_t cardId);
    std::optional<std::vector<Card>> _cards;
    std::optional<std::vector<int32_t>> _cardPacks;
};

}  // namespace tolvaro
