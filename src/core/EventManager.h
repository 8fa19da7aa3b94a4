#pragma once

#include <any>
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/IEventParam.h"
#include "core/Singleton.h"
#include "engine/ScopedConnection.h"

namespace tolvaro {

class GameEventEx;

// Every event name of the client: (constant, text). The text is what is raised and listened to;
// it equals the constant's name except for UpdateNewVersion and OnReceivedRealTimeIslandMessage.
#define TOLVARO_EVENT_KEYS(X)                                     \
    X(ItemChanged, "ItemChanged")                                 \
    X(SpinRewardPresented, "SpinRewardPresented")                 \
    X(FCMTokenReceived, "FCMTokenReceived")                       \
    X(BetChanged, "BetChanged")                                   \
    X(ScreenSwiped, "ScreenSwiped")                               \
    X(ShowSpinResult, "ShowSpinResult")                           \
    X(MasterChanged, "MasterChanged")                             \
    X(OnConnectServer, "OnConnectServer")                         \
    X(OnLoginSuccess, "OnLoginSuccess")                           \
    X(OnReconnectSuccess, "OnReconnectSuccess")                   \
    X(OnOpenMenu, "OnOpenMenu")                                   \
    X(OnEnterPlayerIsland, "OnEnterPlayerIsland")                 \
    X(OnExitPlayerIsland, "OnExitPlayerIsland")                   \
    X(OnEnterSlot, "OnEnterSlot")                                 \
    X(OnEnterDailyWheel, "OnEnterDailyWheel")                     \
    X(OnExitDailyWheel, "OnExitDailyWheel")                       \
    X(OnGoToNextIsland, "OnGoToNextIsland")                       \
    X(OnShowNextIsland, "OnShowNextIsland")                       \
    X(GiftChanged, "GiftChanged")                                 \
    X(OnLoginFailed, "OnLoginFailed")                             \
    X(OnStoreUpdate, "OnStoreUpdate")                             \
    X(OnFinishGuide, "OnFinishGuide")                             \
    X(CheckNextTip, "CheckNextTip")                               \
    X(CheckNextLoginPopup, "CheckNextLoginPopup")                 \
    X(ShowAfterLoginPop, "ShowAfterLoginPop")                     \
    X(ShowSwitchIslandPopup, "ShowSwitchIslandPopup")             \
    X(ShowAfterRaidPop, "ShowAfterRaidPop")                       \
    X(ShowLackSpinTips, "ShowLackSpinTips")                       \
    X(ShowLackCoinTips, "ShowLackCoinTips")                       \
    X(ShowAfterGuideReward, "ShowAfterGuideReward")               \
    X(ShowReturnMainScenePop, "ShowReturnMainScenePop")           \
    X(CheckPetDefenseInSlot, "CheckPetDefenseInSlot")             \
    X(ShowFriendJoinedReward, "ShowFriendJoinedReward")           \
    X(CacheBindFBReward, "CacheBindFBReward")                     \
    X(CloseGift, "CloseGift")                                     \
    X(OnBindFacebook, "OnBindFacebook")                           \
    X(OnReturnToSlot, "OnReturnToSlot")                           \
    X(OnPurchaseSuccess, "OnPurchaseSuccess")                     \
    X(OnPurchaseAnimOver, "OnPurchaseAnimOver")                   \
    X(SuperBet, "SuperBet")                                       \
    X(UpdateNewVersion, "CheckVersion")                           \
    X(IslandBeAttacked, "IslandBeAttacked")                       \
    X(OnReceivedRealTimeIslandMessage, "OnReceivedIslandMessage") \
    X(SlotItemAnimEnd, "SlotItemAnimEnd")                         \
    X(LikeUsEnd, "LikeUsEnd")                                     \
    X(StartSwitchIsland, "StartSwitchIsland")                     \
    X(PurchaseEndSwitchToSlot, "PurchaseEndSwitchToSlot")         \
    X(CloseFirstCharge, "CloseFirstCharge")                       \
    X(ActivityValueChanged, "ActivityValueChanged")               \
    X(CollectActivityRefresh, "CollectActivityRefresh")           \
    X(LoadAdOver, "LoadAdOver")                                   \
    X(AdReachLimit, "AdReachLimit")                               \
    X(MergeError, "MergeError")                                   \
    X(MergeSpeedEnd, "MergeSpeedEnd")                             \
    X(MergeUpgradeEnd, "MergeUpgradeEnd")                         \
    X(MergeGetNewEquip, "MergeGetNewEquip")                       \
    X(GetNewEquip, "GetNewEquip")                                 \
    X(InGameEquipObtained, "InGameEquipObtained")                 \
    X(EquipChestBought, "EquipChestBought")                       \
    X(OpenStoreCardChests, "OpenStoreCardChests")                 \
    X(CoinOfferAsked, "CoinOfferAsked")                           \
    X(ShowShopChests, "ShowShopChests")                           \
    X(CardRefresh, "CardRefresh")                                 \
    X(GiftsCountRefresh, "GiftsCountRefresh")                     \
    X(FriendCountRefresh, "FriendCountRefresh")                   \
    X(RestartApp, "RestartApp")                                   \
    X(OpenIslandShop, "OpenIslandShop")                           \
    X(FixBuilding, "FixBuilding")                                 \
    X(OnBuildBuilding, "OnBuildBuilding")                         \
    X(DownloadingError, "DownloadingError")                       \
    X(OnInitDailyWheel, "OnInitDailyWheel")                       \
    X(OnWildCardEvent, "OnWildCardEvent")                         \
    X(OnEnterPetScene, "OnEnterPetScene")                         \
    X(OnExitPetScene, "OnExitPetScene")                           \
    X(PetSceneSwiped, "PetSceneSwiped")                           \
    X(JoinActivity, "JoinActivity")                               \
    X(CreateNewActivity, "CreateNewActivity")                     \
    X(UpdateActivityIconPos, "UpdateActivityIconPos")             \
    X(BetBlastStart, "BetBlastStart")                             \
    X(BetBlastEnd, "BetBlastEnd")                                 \
    X(S2CProtoEvent, "S2CProtoEvent")                             \
    X(ReturnToPlayerScene, "ReturnToPlayerScene")                 \
    X(ExitPlayerScene, "ExitPlayerScene")                         \
    X(RefreshQuickBuild, "RefreshQuickBuild")                     \
    X(ShowLuckyBubble, "ShowLuckyBubble")                         \
    X(ItemToActivityChanged, "ItemToActivityChanged")             \
    X(EventTicketsCredited, "EventTicketsCredited")               \
    X(VoyageRevive, "VoyageRevive")                               \
    X(VoyageOver, "VoyageOver")                                   \
    X(ActivityEnd, "ActivityEnd")                                 \
    X(ActivityStart, "ActivityStart")                             \
    X(CardTradeOver, "CardTradeOver")                             \
    X(CardTradeFull, "CardTradeFull")                             \
    X(EnterCardPack, "EnterCardPack")                             \
    X(CreateNewTriggerPack, "CreateNewTriggerPack")               \
    X(StoreManagerInit, "StoreManagerInit")                       \
    X(ShowQuestSpinResult, "ShowQuestSpinResult")                 \
    X(VikingSlotAnimEnd, "VikingSlotAnimEnd")                     \
    X(MultiTiersPackDownloadOver, "MultiTiersPackDownloadOver")   \
    X(OnGetNewCard, "OnGetNewCard")                               \
    X(OnCloseCardPop, "OnCloseCardPop")                           \
    X(StoreLevelUpOver, "StoreLevelUpOver")                       \
    X(RefreshBattlePassRedDot, "RefreshBattlePassRedDot")         \
    X(OnShareRecord, "OnShareRecord")                             \
    X(OnSpinCost, "OnSpinCost")                                   \
    X(OnActivityReelJoined, "OnActivityReelJoined")               \
    X(OnTriggerStore, "OnTriggerStore")                           \
    X(OnActivityProducts, "OnActivityProducts")                   \
    X(BuildRandomBuilding, "BuildRandomBuilding")

// The string-keyed event bus. A raise calls the listeners of its name at once, in registration
// order, on the calling (main) thread; nothing is queued. Names are compared exactly.
//
// Every AddListener returns a ScopedConnection: the registration lasts as long as the
// connection, so an owner keeps its connections as members and nothing it registered can call
// it once it is gone. Member listeners are also identified by (owner, member function):
// registering the same pair twice makes it run twice, and one RemoveListener with that pair
// removes both. A connection may outlive the bus (released at a restart); ending it then does
// nothing. See GameEventEx for what a raise sees of changes made during it.
class EventManager : public Singleton<EventManager> {
  public:
    using Callback = std::function<void(IEventParam*)>;
    using ListenerId = uint64_t;

    struct Keys {
#define TOLVARO_EVENT_KEY_CONSTANT(name, text) static constexpr std::string_view name = text;
        TOLVARO_EVENT_KEYS(TOLVARO_EVENT_KEY_CONSTANT)
#undef TOLVARO_EVENT_KEY_CONSTANT

        // Every name in declaration order.
        static constexpr std::array All = {
#define TOLVARO_EVENT_KEY_ENTRY(name, text) std::string_view(text),
            TOLVARO_EVENT_KEYS(TOLVARO_EVENT_KEY_ENTRY)
#undef TOLVARO_EVENT_KEY_ENTRY
        };
    };

    // Empties the table and forgets the instance; the next use starts an empty bus. Listeners
    // still to be called by a raise under way are not called.
    static void Release();

    template <class Owner, class Base>
    requires std::derived_from<Owner, Base>
    [[nodiscard]] ScopedConnection AddListener(std::string_view eventName, Owner* owner,
                                               void (Base::*listener)(IEventParam*)) {
        Base* target = owner;
        return AddMember(
            eventName, [target, listener](IEventParam* p) { (target->*listener)(p); }, target,
            listener);
    }

    template <class Owner, class Base>
    requires std::derived_from<Owner, Base>
    void RemoveListener(std::string_view eventName, Owner* owner,
                        void (Base::*listener)(IEventParam*)) {
        Base* target = owner;
        RemoveMember(eventName, target, [listener](const std::any& held) {
            const auto* method = std::any_cast<decltype(listener)>(&held);
            return method != nullptr && *method == listener;
        });
    }

    // For listeners that are not member functions of an owner (lambdas).
    [[nodiscard]] ScopedConnection AddListener(std::string_view eventName, Callback listener);

    // Calls every listener of the name with `param` (null when the event carries nothing) and
    // returns when the last has returned. An unknown name does nothing.
    void TriggerEvent(std::string_view eventName, IEventParam* param = nullptr);

    // Listeners the next raise of the name would call.
    size_t ListenerCount(std::string_view eventName) const;

    // A list still being raised when the bus goes away is freed by that raise when it ends.
    ~EventManager();

  private:
    friend class Singleton<EventManager>;
    EventManager();

    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    // Where a recently raised name's list is, by the address of the name's text. Names are
    // nearly always the constants of Keys, whose text never moves, so a raise usually finds its
    // list by that address and one comparison of the text, without hashing the name.
    struct Recent {
        const char* text = nullptr;
        const std::string* name = nullptr;
        GameEventEx* event = nullptr;
    };
    static constexpr size_t kRecent = 64;

    // The member listener `method` of `owner`, called through `listener`.
    ScopedConnection AddMember(std::string_view eventName, Callback listener, const void* owner,
                               std::any method);
    // Removes the registrations of `owner` whose member listener `sameMethod` accepts.
    void RemoveMember(std::string_view eventName, const void* owner,
                      const std::function<bool(const std::any&)>& sameMethod);
    ScopedConnection Connection(std::string_view eventName, ListenerId token);
    void RemoveToken(std::string_view eventName, ListenerId token);
    GameEventEx& Event(std::string_view eventName);
    GameEventEx* Find(std::string_view eventName) const;
    GameEventEx* FindForRaise(std::string_view eventName);

    // Lists are never removed before the bus goes, so their addresses stay valid for _recent.
    std::unordered_map<std::string, std::unique_ptr<GameEventEx>, NameHash, std::equal_to<>>
        _events;
    std::array<Recent, kRecent> _recent{};
    ListenerId _nextId = 1;
    // Ends the connections' disconnects when the bus goes; declared last, so it ends first
    // when the bus is destroyed.
    CallbackGuard _guard;
};

}  // namespace tolvaro
