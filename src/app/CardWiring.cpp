/*
 * Points hooks of the effect, social and reward tip services at the card screens. The effect hooks
 * hand their completion callback on to the card manager, which then has to run it; the wild card's
 * hook deals with the callback itself. The managers are looked up inside the lambdas, so
 * installing the hooks does not touch them.
 */
#include "app/CardWiring.h"

#include "cards/CardManager.h"
#include "cards/QKCardSendController.h"
#include "cards/QKDynamicCardShowController.h"
#include "cards/WildCardPopups.h"
#include "core/CallOnce.h"
#include "social/SocialServices.h"
#include "ui/EffectManager.h"
#include "ui/QKRewardTipController.h"

namespace tolvaro {
namespace {

void InstallEffects() {
    EffectManager::Services& effects = EffectManager::services();
    effects.showCardPackRewards = [](const EffectManager::CardPackRewards& rewards,
                                     EffectManager::Action done) {
        CardManager::Instance().ShowCardPackRewards(rewards, std::move(done));
    };
    effects.onGetOneCardReward = [](const Item& card, const EffectManager::CardPackRewards& rewards,
                                    EffectManager::Action done) {
        CardManager::Instance().OnGetOneCardReward(card, rewards, std::move(done));
    };
    effects.onAddNoCard = [](const EffectManager::CardPackRewards& rewards,
                             EffectManager::Action done) {
        // The empty optional stands for the missing card; the rewards and the callback go through
        // as they came.
        CardManager::Instance().OnAddOneCard(std::nullopt, rewards, std::move(done));
    };
    effects.showWildCard = [](const Item& wildCard, EffectManager::Action done) {
        // Added before the popup is tried, so the card is recorded even when no popup opens.
        CardManager::Instance().addWildCard(wildCard);
        // The callback has two possible callers: the popup, which receives it, and the line below
        // when none was created. Without that second call whoever waits for `done` would never go
        // on. It is passed on without a move because it may still be needed here.
        auto next = CallOnce(std::move(done));
        if (!QKWildCardGetController::createAndPopup(next))
            next();
    };
    effects.onGetCardChest = [](const Item& chest, const EffectManager::CardPackRewards& rewards,
                                EffectManager::Action done) {
        // The hook carries neither a text nor a position, so both are fixed here.
        CardManager::Instance().OnGetCardChest(chest, rewards, "reward", Vector3{},
                                               std::move(done));
    };
}

void InstallScreens() {
    socialServices().openCardSend = [] { QKCardSendController::createAndPopup(0); };
    // A dynamic-card reward's tip is the golden card it stands for.
    QKRewardTipController::SetDynamicCardTip([](const Item&, TipLayout::Point, float) {
        QKDynamicCardShowController::createAndPopup({});
    });
}

}  // namespace

void InstallCardWiring() {
    InstallEffects();
    InstallScreens();
}

}  // namespace tolvaro
