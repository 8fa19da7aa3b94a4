/*
 * Provides two views of the callback tables that connect the client's services: a fixed list that
 * names hooks along with the feature behind each, and the hook tables gathered from the services
 * themselves. The list is plain text and reads nothing from the services, so filling a hook does
 * not change it. The gathered tables come from the services' own Hooks() calls. The two meet
 * through names: every owner named in the list is a service whose table ClientHookTables collects,
 * so a reader can look up an entry by owner and hook.
 */
#include "core/app/WaitingHooks.h"

#include "cards/CardManager.h"
#include "core/FirebaseManager.h"
#include "core/LogManager.h"
#include "core/app/GameManager.h"
#include "core/app/LoginSceneController.h"
#include "data/ResManager.h"
#include "island/IslandServices.h"
#include "net/LoginManager.h"
#include "profile/DailyWheelManager.h"
#include "profile/popups/QKMenuController.h"
#include "profile/popups/QKSettingController.h"
#include "profile/HProfileManager.h"
#include "slot/SlotServices.h"
#include "social/SocialServices.h"
#include "ui/CurrencyController.h"
#include "ui/EffectManager.h"
#include "ui/TopUIController.h"

namespace tolvaro {

// Each entry holds the owning service, the name of the hook and a readable note on the feature it
// leads to. The hook name alone does not identify an entry: openStore occurs under TopUIController
// and CurrencyController, and pushLogicScene under SlotServices and CardManager, so match on owner
// and name together. The names are string literals that the compiler cannot check against the
// service structs; when a hook or its owner is renamed, change the entry by hand. Several hooks
// may share one note, as the pet hooks do, so the note is no key either.
const std::vector<WaitingHook>& WaitingHooks() {
    // Entries marked "in progress" name services that exist and are being connected.
    static const std::vector<WaitingHook> hooks = {
        {"GameManager", "updateStore", "the store (StoreManager)"},
        {"GameManager", "mergeInit", "the equipment merge board (MergeManager)"},
        {"GameManager", "downloadIslandMapIconsNearBy", "the island map (QKMapController)"},
        {"GameManager", "adManagerPause", "the ad manager (AdManager)"},
        {"LoginManager", "firstLoginFeatures",
         "the store, reward boxes and A/B tests"},
        {"LoginManager", "requestIslandMessages", "the island-message service"},
        {"HProfileManager", "isBetBlastOpen", "the store and offers"},
        {"HProfileManager", "addPetFromItem", "pets"},
        {"HProfileManager", "addPetExp", "pets"},
        {"HProfileManager", "addPetFoodComm", "pets"},
        {"HProfileManager", "addInGameObtain", "the equipment merge board"},
        {"TopUIController", "openStore", "the store and offers"},
        {"TopUIController", "initEntrances",
         "the ad manager and the rewarded-video and equipment entrances"},
        {"TopUIController", "isAchievementPackAvailable", "the store and offers"},
        {"TopUIController", "createAchievementPackIcon", "the store and offers"},
        {"TopUIController", "hasTriggerProduct", "the store and offers"},
        {"TopUIController", "createTriggerPackIcon", "the store and offers"},
        {"EffectManager", "openBoxPopup", "the reward and gift-box popups"},
        {"EffectManager", "openGiftBoxPopup", "the reward and gift-box popups"},
        {"EffectManager", "onGetEquipChest", "the equipment merge board"},
        {"EffectManager", "handleInGameObtain", "the equipment merge board"},
        {"EffectManager", "slotPetButton", "pets"},
        {"CurrencyController", "openStore", "the store and offers"},
        {"SlotServices", "showLackSpinTips", "the check queues (CheckManager)"},
        {"SlotServices", "showAfterGuideReward", "the check queues (CheckManager)"},
        {"SlotServices", "checkPetDefenseInSlot", "pets"},
        {"SlotServices", "showAfterRaidPop", "the check queues (CheckManager)"},
        {"SlotServices", "showAfterLoginPop", "the check queues (CheckManager)"},
        {"SlotServices", "cacheBindFBReward", "the social service"},
        {"SlotServices", "showSwitchIslandPopup", "the check queues (CheckManager)"},
        {"SlotServices", "coinBoomRunning", "the live-event service (CoinBoomActivity)"},
        {"SlotServices", "updateCostSpinTask", "the battle pass (BattlePassActivity)"},
        {"SlotServices", "updateTriggerStore", "the store and offers"},
        {"SlotServices", "pushLogicScene", "the store (StoreManager)"},
        {"SlotServices", "popLogicScene", "the store (StoreManager)"},
        {"IslandServices", "showLackCoins", "the check queue's lack-of-coins tip (CheckManager)"},
        {"IslandServices", "islandManiaPercent", "the island-mania event (IslandManiaActivity)"},
        {"IslandServices", "showIslandFinish",
         "the island finish popup (QKIslandFinishController)"},
        {"IslandServices", "showMap", "the island map (QKMapController)"},
        {"IslandServices", "showLevelUpBox", "the level-up box (LevelUpBoxController)"},
        {"IslandServices", "showRandomBuildingWheel",
         "the random-building wheel (IslandWheelController)"},
        {"IslandServices", "showPetSkill", "pets"},
        {"IslandServices", "battlePassExists", "the battle pass (PassActivity)"},
        {"IslandServices", "battlePassShared", "the battle pass (PassActivity)"},
        {"IslandServices", "equipBigIcon", "the equipment merge board (MergeManager)"},
        {"DailyWheelManager", "dailyWheelProduct", "the store (StoreManager)"},
        {"DailyWheelManager", "buyProduct", "the store (StoreManager)"},
        {"DailyWheelManager", "localizedPrice", "the store (StoreManager)"},
        {"DailyWheelManager", "getRewardAdSlot", "the ad manager (AdManager)"},
        {"DailyWheelManager", "isRVReady", "the ad manager (AdManager)"},
        {"DailyWheelManager", "logAdButtonShow", "the ad manager (AdManager)"},
        {"DailyWheelManager", "showRewardVideo", "the ad manager (AdManager)"},
        {"QKMenuController", "openMap", "the island map (QKMapController)"},
        {"QKMenuController", "openIslandNews", "the island-message popup (QKIslandMessageController)"},
        {"CardManager", "openCardGetPopup", "the card-get popup of chests (QKCardGetPopupController)"},
        {"CardManager", "cardSetBoostPercent", "the card-set boost event (CardSetBoostActivity)"},
        {"CardManager", "tradableGoldenCards",
         "the golden-card trade event (GoldenCardTradeActivity)"},
        {"CardManager", "pushLogicScene", "the store (StoreManager)"},
        {"CardManager", "popLogicScene", "the store (StoreManager)"},
        {"CardManager", "openWildCard", "the wild-card popup (QKWildCardController)"},
        {"CardManager", "openCardForChest", "card recycling (QKCardForChestBuyController)"},
        {"CardManager", "openCardInfo", "the album help (QKCardInfoPopupController)"},
        {"CardManager", "openCardDetail", "the card detail popup (QKCardItemPopupController)"},
        {"CardManager", "showShopChests", "the shop panel (ShopPanelController)"},
        {"CardManager", "openStoreChests", "the store popup (StoreController)"},
        {"CardManager", "checkPopCardGroup", "the check queues (CheckManager)"},
        {"SocialServices", "showFriendJoinedReward", "the check queues (CheckManager)"},
        {"SocialServices", "showSystemReward", "the check queues' system-reward popup"},
        {"SocialServices", "onGetOneCardAsGift", "the card album (CardManager)"},
        {"SocialServices", "cardAlbumUnlocked", "the card album (CardManager)"},
        {"SocialServices", "cardUnlockIsland", "the card album (CardManager)"},
        {"SocialServices", "openCardSend", "the card album (QKCardSendController)"},
        {"SocialServices", "battlePassRunning", "the battle pass (BattlePassActivity)"},
        {"SocialServices", "updateBattlePass", "the battle pass (BattlePassActivity)"},
    };
    // The list is a function-local static, built on the first call and shared by all later ones.
    // Callers get a reference to that one const vector, so they may keep it without copying but
    // cannot change it.
    return hooks;
}

// Returns a new vector on every call and asks every service again, so call it after
// ClientServices::Install when the wired state matters. A service added to the client with a
// callback table of its own has to be added here by hand, or its hooks will be absent from the
// result. Some tables gathered here, such as those of ResManager and LogManager, have no entry in
// the fixed list above; that is allowed, as nothing in this function depends on the list.
std::vector<HookTable> ClientHookTables() {
    // Most services are reached through a static services() on their class, while the slot, the
    // islands and the social feature offer free functions. Only these tables are touched, not the
    // manager instances, so this function itself needs no manager to exist. The braces call the
    // services from top to bottom, and the result keeps that order.
    return {
        GameManager::services().Hooks(),
        LoginManager::services().Hooks(),
        LoginSceneController::services().Hooks(),
        ResManager::services().Hooks(),
        HProfileManager::services().Hooks(),
        TopUIController::services().Hooks(),
        EffectManager::services().Hooks(),
        CurrencyController::services().Hooks(),
        slotServices().Hooks(),
        islandServices().Hooks(),
        CardManager::services().Hooks(),
        LogManager::services().Hooks(),
        DailyWheelManager::services().Hooks(),
        QKMenuController::services().Hooks(),
        QKSettingController::services().Hooks(),
        FirebaseManager::services().Hooks(),
        socialServices().Hooks(),
    };
}

}  // namespace tolvaro
