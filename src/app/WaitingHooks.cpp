#include "app/WaitingHooks.h"

#include "app/GameManager.h"
#include "app/LoginSceneController.h"
#include "app/checks/CheckSteps.h"
#include "cards/CardManager.h"
#include "core/CheckQueues.h"
#include "core/FirebaseManager.h"
#include "core/LogManager.h"
#include "data/DownloadServices.h"
#include "data/ResManager.h"
#include "events/ActivityManager.h"
#include "island/IslandServices.h"
#include "net/LoginManager.h"
#include "profile/BoxManager.h"
#include "profile/HProfileManager.h"
#include "rewards/QKMenuController.h"
#include "slot/SlotServices.h"
#include "social/SocialServices.h"
#include "store/StoreManager.h"
#include "ui/CurrencyController.h"
#include "ui/EffectManager.h"
#include "ui/HudServices.h"
#include "ui/TopUIController.h"

namespace tolvaro {

const std::vector<WaitingHook>& WaitingHooks() {
    // Entries marked "in progress" name services that exist and are being connected.
    static const std::vector<WaitingHook> hooks = {};
    return hooks;
}

std::vector<HookTable> ClientHookTables() {
    return {
        LoginManager::services().Hooks(),
        LoginSceneController::services().Hooks(),
        ResManager::services().Hooks(),
        downloadServices().Hooks(),
        HProfileManager::services().Hooks(),
        BoxManager::services().Hooks(),
        TopUIController::services().Hooks(),
        EffectManager::services().Hooks(),
        CurrencyController::services().Hooks(),
        hudServices().Hooks(),
        slotServices().Hooks(),
        islandServices().Hooks(),
        CardManager::services().Hooks(),
        LogManager::services().Hooks(),
        QKMenuController::services().Hooks(),
        checkSteps().Hooks(),
        checkQueues().Hooks(),
        FirebaseManager::services().Hooks(),
        socialServices().Hooks(),
        ActivityManager::services().Hooks(),
        StoreManager::services().Hooks(),
    };
}

}  // namespace tolvaro
