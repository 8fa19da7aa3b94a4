/*
 * Fills the callback tables of the effects, the card manager, the gifts screen and the check
 * queues with functions that lead into the card album. Installing opens no popup and asks for no
 * manager instance: each lambda looks up its manager when it is called. Callbacks that carry a
 * continuation hand it to CardManager or to a popup. Where a popup opened here takes a
 * continuation and cannot open, the continuation runs at once, so the waiting sequence does not
 * stall.
 */
#include "core/app/CardWiring.h"

#include "cards/CardManager.h"
#include "cards/QKCardForChestBuyController.h"
#include "cards/QKCardForChestIntroduceController.h"
#include "cards/QKCardGetPopupController.h"
#include "cards/QKCardGroupController.h"
#include "cards/QKCardInfoPopupController.h"
#include "cards/QKCardItemPopupController.h"
#include "cards/QKCardSendController.h"
#include "cards/QKCardTipsController.h"
#include "cards/QKWildCardController.h"
#include "cards/WildCardPopups.h"
#include "core/CallOnce.h"
#include "profile/checks/CheckManager.h"
#include "profile/checks/CheckSteps.h"
#include "social/SocialServices.h"
#include "ui/EffectManager.h"

namespace tolvaro {
namespace {

// Opens a popup that runs `next` once it is gone, or runs `next` at once when it cannot open.
template <class Popup>
void OpenOrGoOn(CheckSteps::Action next) {
    // `next` must already be wrapped in CallOnce: the popup gets it and this function keeps it
    // too, so a popup that closes itself while opening may have run it before the failure is seen
    // here.
    if (!Popup::createAndPopup(next))
        next();
}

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
        // std::nullopt stands in the card's place; the rewards and the continuation still go
        // through CardManager.
        CardManager::Instance().OnAddOneCard(std::nullopt, rewards, std::move(done));
    };
    effects.showWildCard = [](const Item& wildCard, EffectManager::Action done) {
        // The wild card is added before the popup is tried, so it is not lost when the popup
        // cannot open.
        CardManager::Instance().addWildCard(wildCard);
        auto next = CallOnce(std::move(done));
        if (!QKWildCardGetController::createAndPopup(next))
            next();
    };
    effects.onGetCardChest = [](const Item& chest, const EffectManager::CardPackRewards& rewards,
                                EffectManager::Action done) {
        CardManager::Instance().OnGetCardChest(chest, rewards, "reward", Vector3{},
                                               std::move(done));
    };
}

void InstallScreens() {
    CardManager::Services& cards = CardManager::services();
    cards.openCardGetPopup = [](const Item& chest, const std::string& fromWhere, Vector3 fromPos,
                                CardManager::Action onFinish) {
        auto finish = CallOnce(std::move(onFinish));
        if (!QKCardGetPopupController::createAndPopup(chest, fromWhere, fromPos, finish))
            finish();
    };
    cards.openCardForChest = [] { QKCardForChestBuyController::createAndPopup(); };
    cards.openCardInfo = [] { QKCardInfoPopupController::createAndPopup(); };
    cards.openWildCard = [](const Item& wildCard) { QKWildCardController::createAndPopup(wildCard); };
    cards.openCardDetail = [](const TableCard& card) {
        QKCardItemPopupController::createAndPopup(card);
    };
    socialServices().openCardSend = [] { QKCardSendController::createAndPopup(0); };
    // Goes through the check manager; the popup itself is opened by the cardGroupPopup step filled
    // in below.
    cards.checkPopCardGroup = [] { CheckManager::Instance().checkPopCardGroup(); };
}

void InstallCheckSteps() {
    CheckSteps& steps = checkSteps();
    steps.cardPackRewards = [](const std::vector<Reward>& packs, CheckSteps::Action next) {
        // CardManager takes over the continuation here, so the queue goes on only when CardManager
        // runs it.
        CardManager::Instance().ShowCardPackRewards(packs, std::move(next));
    };
    steps.cardForChestIntroduce = [](CheckSteps::Action next) {
        OpenOrGoOn<QKCardForChestIntroduceController>(CallOnce(std::move(next)));
    };
    steps.cardTip = [](CheckSteps::Action next) {
        OpenOrGoOn<QKCardTipsController>(CallOnce(std::move(next)));
    };
    steps.cardsUnlocked = [] { return CardManager::Instance().Unlocked(); };
    // This step takes no continuation, so nothing here tells the queue when the popup closes.
    steps.cardGroupPopup = [] { QKCardGroupController::createAndPopup(); };
}

}  // namespace

void InstallCardWiring() {
    InstallEffects();
    InstallScreens();
    InstallCheckSteps();
}

}  // namespace tolvaro
