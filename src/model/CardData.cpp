/*
 * Reads, writes and edits a card list held as a vector of id and count pairs, where a lookup scans
 * from the front. Both lists are optionals: a key that Parse did not find stays unset and ToJson
 * leaves it out, while an empty list is written back empty. The lookups and edits by id go through
 * Find, which points into the vector, so its pointer must not be used after cards are added or
 * erased.
 */
#include "model/CardData.h"

#include <algorithm>
#include <boost/json.hpp>

#include "engine/Log.h"

namespace tolvaro {

std::optional<CardData> CardData::Parse(const json::value* v, std::string_view owner) {
    if (v == nullptr || v->is_null())
        return std::nullopt;
    json::Reader r(*v, owner);
    CardData data;
    if (const auto* packs = r.Array("cardPacks")) {
        data._cardPacks.emplace();
        for (const auto& element : *packs) {
            if (auto n = json::ReadInt32(element))
                data._cardPacks->push_back(*n);
            else
                Log::Error(owner, "key \"cardPacks\": element is not a 32-bit integer");
        }
    }
    if (const auto* cards = r.Object("cards")) {
        data._cards.emplace();
        data._cards->reserve(cards->size());
        for (const auto& entry : *cards) {
            auto id = json::ParseIntKey(entry.key());
            auto count = json::ReadInt32(entry.value());
            // An entry is kept whole or not at all: {"12": 3, "x": 1} gives the single card {12,
            // 3}.
            if (!id || !count) {
                Log::Error(owner, "key \"cards\": bad entry \"" + std::string(entry.key()) + "\"");
                continue;
            }
            data._cards->push_back({*id, *count});
        }
    }
    return data;
}

json::object CardData::ToJson() const {
    json::object o;
    if (_cardPacks) {
        json::array packs;
        for (int32_t p : *_cardPacks)
            packs.push_back(p);
        o["cardPacks"] = std::move(packs);
    }
    if (_cards) {
        json::object cards;
        for (const auto& c : *_cards)
            cards[std::to_string(c.id)] = c.count;
        o["cards"] = std::move(cards);
    }
    return o;
}

CardData::Card* CardData::Find(int32_t cardId) {
    if (!_cards)
        return nullptr;
    auto it = std::find_if(_cards->begin(), _cards->end(),
                           [cardId](const Card& c) { return c.id == cardId; });
    return it == _cards->end() ? nullptr : &*it;
}

int32_t CardData::GetCardCount(int32_t cardId) const {
    // Find has no const form; it changes nothing itself, and the pointer serves here just to read
    // the count.
    const Card* card = const_cast<CardData*>(this)->Find(cardId);
    return card ? card->count : 0;
}

bool CardData::AddCard(int32_t cardId, int32_t cnt) {
    if (!_cards) {
        _cards.emplace();
        _cards->reserve(8);
    }
    if (Card* card = Find(cardId)) {
        // A card the server set to no copies is held no more: its next copy is a first
        // arrival, as a count of 1 tells every card popup.
        const bool arrives = card->count <= 0;
        // A count at or below 0 is replaced, not added to: -2 with cnt 3 becomes 3 and returns
        // true, while 2 with cnt 3 becomes 5 and returns false.
        card->count = arrives ? cnt : card->count + cnt;
        return arrives;
    }
    _cards->push_back({cardId, cnt});
    return true;
}

void CardData::UpdateCard(int32_t cardId, int32_t cnt) {
    if (Card* card = Find(cardId)) {
        card->count = cnt;
        return;
    }
    // Find gives null both for an unset list and for an unknown id, so the list may still have to
    // be created before the append.
    if (!_cards)
        _cards.emplace();
    _cards->push_back({cardId, cnt});
}

void CardData::CostCard(int32_t cardId, int32_t cnt) {
    Card* card = Find(cardId);
    if (card == nullptr)
        return;
    card->count -= cnt;
    // A found card means _cards is set, so it can be dereferenced. Spending 2 of 3 copies leaves
    // 1; spending 3 erases the entry, and `card` must not be used after that.
    if (card->count <= 0)
        std::erase_if(*_cards, [cardId](const Card& c) { return c.id == cardId; });
}

std::vector<int32_t> CardData::getSpareCardIdList() const {
    std::vector<int32_t> ids;
    if (_cards) {
        for (const auto& c : *_cards) {
            // A count of 1 is not spare; a count of 4 lists the id once, not three times.
            if (c.count > 1)
                ids.push_back(c.id);
        }
    }
    return ids;
}

}  // namespace tolvaro
