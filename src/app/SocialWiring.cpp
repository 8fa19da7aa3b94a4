#include "app/SocialWiring.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "cards/CardManager.h"
#include "core/EventManager.h"
#include "profile/HProfileManager.h"
#include "rewards/QKSystemRewardController.h"
#include "social/SocialServices.h"

namespace tolvaro {
namespace {

// A card collected from a friend joins the album through the gift popup: booked, shown, and
// the sets it completed rewarded.
void FillGiftCards() {
    SocialServices& social = socialServices();
    social.onGetOneCardAsGift = [](const Item& card,
                                   const std::optional<std::vector<Reward>>& cardPackRewards,
                                   std::function<void()> onFinish) {
        CardManager::Instance().OnGetOneCardAsGift(card, cardPackRewards, std::move(onFinish));
    };
    social.cardAlbumUnlocked = [] { return CardManager::Instance().Unlocked(); };
}

// One card, card chest or box of a grant nobody presents, booked as its popup would book it:
// each card through the card service (no set reward shows), a box's equipment to the player.
void BookCardGoodQuietly(const Item& good) {
    CardManager& cards = CardManager::Instance();
    auto addCard = [&cards](const Item& card) {
        if (card.itemType == ItemType::Card)
            cards.OnAddOneCard(card, std::nullopt, [] {});
    };
    switch (good.itemType) {
        case ItemType::Card:
            addCard(good);
            return;
        case ItemType::RandomCard:
            if (good.items && !good.items->empty())
                addCard(good.items->front());
            return;
        case ItemType::WildCard:
            cards.addWildCard(good);
            return;
        default:
            break;
    }
    if (!good.items)
        return;
    for (const Item& inner : *good.items) {
        if (inner.itemType == ItemType::Equip)
            HProfileManager::Instance().AddEquip(
                inner.itemId, static_cast<int32_t>(std::clamp<int64_t>(
                                  inner.itemCount, 0, std::numeric_limits<int32_t>::max())));
        else
            addCard(inner);
    }
}

void FillCardGoods() {
    socialServices().bookCardGoods = [](const std::vector<Item>& goods) {
        for (const Item& good : goods)
            BookCardGoodQuietly(good);
        EventManager::Instance().TriggerEvent(EventManager::Keys::CardRefresh);
    };
}

// A fan-page reward the server granted is presented by the rewards' system reward popup.
void FillRewardPopup() {
    socialServices().systemRewardPopup = [](const Reward& reward, std::function<void()> onClose) {
        return QKSystemRewardController::createAndPopup(reward, std::move(onClose)) != nullptr;
    };
}

}  // namespace

void InstallSocialWiring() {
    FillGiftCards();
    FillCardGoods();
    FillRewardPopup();
}

}  // namespace tolvaro
