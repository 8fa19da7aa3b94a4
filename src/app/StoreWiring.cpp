#include "app/StoreWiring.h"

#include "app/GameManager.h"
#include "cards/CardManager.h"
#include "events/ActivityRequests.h"
#include "events/EventServices.h"
#include "hud/TopUIController.h"
#include "island/PlayerScene.h"
#include "slot/SlotServices.h"
#include "store/ShopPanelController.h"
#include "store/StoreController.h"
#include "store/StoreManager.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

constexpr int32_t kOpenCardChests = 2;
constexpr int kShopPanel = 0;

StoreManager& Store() {
    return StoreManager::Instance();
}

// The shop panel of the player scene on show, or null.
ShopPanelController* ShopPanel() {
    if (!GameManager::HasInstance() || !GameManager::Instance().playerScene())
        return nullptr;
    return dynamic_cast<ShopPanelController*>(
        GameManager::Instance().playerScene()->Panel(kShopPanel));
}

}  // namespace

void InstallStoreWiring() {
    SlotServices& slot = slotServices();
    slot.updateTriggerStore = [](const std::vector<std::shared_ptr<TriggerProduct>>& list) {
        Store().updateTriggerStore(list);
    };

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

    ActivityRequests::services().updateActivityProducts =
        [](const std::optional<StoreManager::Products>& superSale,
           const std::optional<StoreManager::Products>& multiTiers) {
            Store().updateActivityProducts(superSale, multiTiers);
        };
}

}  // namespace tolvaro
