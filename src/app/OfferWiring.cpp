#include "app/OfferWiring.h"

#include "events/ActivityFactory.h"
#include "events/ActivityType.h"
#include "hud/TopUIController.h"
#include "store/FirstChargeEntranceController.h"
#include "store/OfferActivities.h"
#include "store/QKAchievementPackEntranceController.h"
#include "store/QKTriggerPackEntranceController.h"
#include "store/StoreManager.h"

namespace tolvaro {
namespace {

StoreManager* Store() {
    return StoreManager::HasInstance() ? &StoreManager::Instance() : nullptr;
}

Node* Adopt(Node* icon, Node& parent) {
    if (icon)
        icon->SetParent(&parent);
    return icon;
}

}  // namespace

void RegisterOfferMakers() {
    for (int32_t type : {ActivityType::MULTI_TIERS_PACK, ActivityType::SPECIAL_OFFER})
        SetActivityMaker(type, [type] { return MakeOfferActivity(type); });
}

void InstallOfferWiring() {
    RegisterOfferMakers();

    TopUIController::Services& hud = TopUIController::services();
    hud.isAchievementPackAvailable = [] {
        StoreManager* store = Store();
        return store && store->IsAchievementPackAvailable();
    };
    hud.createAchievementPackIcon = [](Node& parent) -> Node* {
        auto* icon = QKAchievementPackEntranceController::CreateEntranceIcon();
        return Adopt(icon ? &icon->node() : nullptr, parent);
    };
    hud.createFirstChargeIcon = [](Node& parent) -> Node* {
        auto* icon = FirstChargeEntranceController::createActivityIcon();
        return Adopt(icon ? &icon->node() : nullptr, parent);
    };
    hud.hasTriggerProduct = [] {
        StoreManager* store = Store();
        return store && store->getTriggerProduct(false);
    };
    hud.createTriggerPackIcon = [](Node& parent) -> Node* {
        StoreManager* store = Store();
        TriggerProduct* product = store ? store->getTriggerProduct(false) : nullptr;
        auto* icon = product ? QKTriggerPackEntranceController::createPackIcon(*product) : nullptr;
        return Adopt(icon ? &icon->node() : nullptr, parent);
    };
}

}  // namespace tolvaro
