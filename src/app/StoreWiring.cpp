#include "app/StoreWiring.h"

#include "cards/CardManager.h"
#include "events/EventServices.h"
#include "hud/TopUIController.h"
#include "island/PlayerScene.h"
#include "store/ShopPanelController.h"
#include "store/StoreController.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

constexpr int32_t kOpenCardChests = 2;
constexpr int kShopPanel = 0;

// The shop panel of the player scene on show, or null.
ShopPanelController* ShopPanel() {
    PlayerScene* scene = PlayerScene::Entered();
    return scene ? dynamic_cast<ShopPanelController*>(scene->Panel(kShopPanel)) : nullptr;
}

}  // namespace

void InstallStoreWiring() {
    eventServices().openStoreCardChests = [] {
        StoreController::createAndPopup(kOpenCardChests, nullptr, nullptr);
    };

    CardManager::Services& cards = CardManager::services();
    cards.showShopChests = [] {
        ShopPanelController* shop = ShopPanel();
        auto* hud =
            UIManager::HasInstance()
                ? dynamic_cast<TopUIController*>(UIManager::Instance().topUIController.Get())
                : nullptr;
        if (!shop || !hud)
            return;
        hud->onClickBottomShop();
        shop->scrollToView(kOpenCardChests);
    };
    cards.openStoreChests = [](CardManager::Action onOpened) {
        StoreController::createAndPopup(kOpenCardChests, std::move(onOpened), nullptr);
    };
}

}  // namespace tolvaro
