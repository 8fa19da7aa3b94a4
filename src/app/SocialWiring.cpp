#include "app/SocialWiring.h"

#include <string>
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

void FillCardGoods() {
    socialServices().bookCardGoods = [](const std::vector<Item>& goods, const std::string& reason) {
        CardManager::Instance().BookQuietly(goods, reason);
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
