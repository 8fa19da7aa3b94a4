#include "core/app/CardWiring.h"

#include "cards/CardManager.h"
#include "ui/EffectManager.h"

namespace tolvaro {

void InstallCardWiring() {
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
        CardManager::Instance().OnAddOneCard(std::nullopt, rewards, std::move(done));
    };
    effects.showWildCard = [](const Item& wildCard, EffectManager::Action done) {
        CardManager::Instance().addWildCard(wildCard);
        if (const auto& open = CardManager::services().openWildCard)
            open(wildCard);
        done();
    };
    effects.onGetCardChest = [](const Item& chest, const EffectManager::CardPackRewards& rewards,
                                EffectManager::Action done) {
        CardManager::Instance().OnGetCardChest(chest, rewards, "reward", Vector3{},
                                               std::move(done));
    };
}

}  // namespace tolvaro
