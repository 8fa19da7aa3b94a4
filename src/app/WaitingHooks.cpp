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
    static const std::vector<WaitingHook> hooks = {
        {"SlotServices", "updateCostSpinTask", "the battle pass (BattlePassActivity)"},
        {"IslandServices", "battlePassExists", "the battle pass (PassActivity)"},
        {"IslandServices", "battlePassShared", "the battle pass (PassActivity)"},
        {"SocialServices", "battlePassRunning", "the battle pass (BattlePassActivity)"},
        {"SocialServices", "updateBattlePass", "the battle pass (BattlePassActivity)"},
        {"StoreManager", "isBattlePassUIExist", "the battle pass (BattlePassActivity)"},
        {"CheckSteps", "battlePassSafeBox", "the battle pass (BattlePassActivity)"},
        {"CheckSteps", "voyageArchive", "the voyage treasure (VoyageTreasureArchiveController)"},
        {"CheckSteps", "voyageResult", "the voyage treasure (VoyageMultiRewardController)"},
    };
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
