/*
 * Splits a grant by how each item type is booked and hands the groups to the profile manager or
 * the card service. Stars go to the profile one at a time during the loop, the other profile types
 * follow as one batch, and card goods go last. For a coin, a star and a card, the star is booked
 * first, then the coin, then the card.
 */
#include "social/QuietGrant.h"

#include "engine/Log.h"
#include "profile/HProfileManager.h"
#include "social/SocialServices.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "QuietGrant";

// Types that addRewardItems takes in one call. Star is left out on purpose, and a type in neither
// this list nor IsCardGood is only logged.
bool BooksInBatch(ItemType type) {
    switch (type) {
        case ItemType::Coin:
        case ItemType::Spins:
        case ItemType::Gem:
        case ItemType::Pet:
        case ItemType::PetExp:
        case ItemType::PetFoodComm:
            return true;
        default:
            return false;
    }
}

// What the card service books by itself without a presentation.
bool IsCardGood(ItemType type) {
    return type == ItemType::Card || type == ItemType::RandomCard || type == ItemType::WildCard ||
           IsBoxOrChest(type);
}

}  // namespace

void BookGrantQuietly(const std::optional<std::vector<Item>>& items, const std::string& reason) {
    // No list at all means there was no grant; an empty list passes on and ends as an empty batch.
    if (!items)
        return;
    HProfileManager& profiles = HProfileManager::Instance();
    std::vector<Item> batch, cardGoods;
    for (const Item& item : *items) {
        // A batch leaves stars to their presentation; taken one by one they are booked.
        if (item.itemType == ItemType::Star)
            profiles.addOneRewardItem(item, reason);
        else if (BooksInBatch(item.itemType))
            batch.push_back(item);
        else if (IsCardGood(item.itemType))
            cardGoods.push_back(item);
        else
            Log::Info(kTag, reason + ": an item of type " +
                                std::to_string(static_cast<int>(item.itemType)) +
                                " reaches the player with the next login");
    }
    profiles.addRewardItems(batch, reason);
    if (cardGoods.empty())
        return;
    // The hook is a callable that may be unset, and then the card goods are only reported in the
    // log.
    if (const auto& book = socialServices().bookCardGoods)
        book(cardGoods, reason);
    else
        Log::Error(kTag, reason + ": no card service books its cards, chests and boxes");
}

}  // namespace tolvaro
