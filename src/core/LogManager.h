#pragma once

#include <boost/json/fwd.hpp>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/LogEvent.h"
#include "core/ServiceHooks.h"
#include "core/Singleton.h"

namespace tolvaro {

// The one door through which the game reports to analytics and crash reports: one operation
// per kind of moment. Each builds its record, adds the player's island, coins, spins and gems
// and hands it to the transport (FirebaseManager), which sends it now or holds it until the
// service is ready. Purchase revenue goes to the attribution service. Main thread only.
class LogManager : public Singleton<LogManager> {
  public:
    // What the facade reads of the services above the foundation; the client's composition
    // fills them. Unset: the values stay 0 or empty, as before login.
    struct Services {
        struct Figures {
            int64_t islandId = 0, coins = 0, spins = 0, gems = 0;
        };
        // The player's figures, or nullopt before a profile exists.
        // Climbs: the profile is above core/.
        std::function<std::optional<Figures>()> playerFigures;
        HookTable Hooks() const;
    };
    static Services& services();

    // The error types named by the callers.
    struct ErrorLogType {
        static constexpr const char* DOWNLOAD_ERROR = "DownLoadError";
        static constexpr const char* PROTOCOL_ERROR = "ProtocolError";
        static constexpr const char* UI_ERROR = "UIError";
        static constexpr const char* LOAD_ISLAND_ERROR = "LoadIslandError";
        static constexpr const char* LOAD_AB_ERROR = "LoadABError";
        static constexpr const char* BUILD_OR_FIX_ERROR = "BuildOrFixError";
        static constexpr const char* SWITCH_SCENE_ERROR = "SwitchSceneError";
        static constexpr const char* ISLAND_LOADING_NOT_DESTROY = "IslandLoadingNotDestroy";
        static constexpr const char* ISLAND_TEXTURE_NOT_INIT = "IslandTextureNotInit";
        static constexpr const char* COLLECT_NOT_ENOUGH = "CollectNotEnough";
        static constexpr const char* INIT_ISLAND_EXCEPTION = "InitIslandException";
        static constexpr const char* LOADING_NOT_CLOSE = "LoadingNotClose";
        static constexpr const char* COLLECT_REWARD_NOT_GET = "CollectRewardNotGet";
        static constexpr const char* SCENE_CREATE_ERROR = "SceneCreateError";
        static constexpr const char* ITEM_GET_WARNING = "ItemGetWarning";
        static constexpr const char* POMELO_ERROR = "PomeloError";
        static constexpr const char* ACTIVITY_ERROR = "ActivityError";
        static constexpr const char* COIN_INCONSISTENT = "coin_inconsistent";
    };

    // A spin gain above this also reports "ItemGetWarning".
    static constexpr int64_t spinThreshold = 5000;

    // Fills the base figures and hands the event to the transport.
    static void sendToServer(const std::string& eventName, LogEvent logEvent);

    // Writes "logError(): type | message | key" (secrets blanked) to the device log, then hands
    // the error to the transport.
    static constexpr const char* kErrorFieldSeparator = " | ";
    static void logError(const std::string& errorType, const std::string& errorMessage,
                         const std::string& customKey = {});
    static void logDownloadError(const std::string& errorMessage, const std::string& url);
    static void logPurchaseEvent(double price, const std::string& productId,
                                 const std::string& contentType, const std::string& receiptId,
                                 int quantity, const std::string& currency);
    // The configuration's log switches, as its loader hands them over each time it reads them;
    // each is on when it is 1, true or "1".
    void setLogSwitches(const boost::json::object& switches);
    // Whether the configuration's switch `key` is on; a found switch is remembered.
    bool getLogSwitch(const std::string& key);

    // The newbie funnel: "qk_{step}_{key}" for the keys of its table, nothing for others.
    static void LogNewbie(const std::string& key, const std::string& param = {});
    static void LogNewbieSpin(int spinCnt);
    static void LogBeginner(const std::string& event_name, const std::string& event_value);
    // The funnel table (key -> step number).
    const std::map<std::string, int>& initBeginnerLogDic();
    // The funnel key of a spin ordinal, or empty.
    static std::string NewbieSpinKey(int spinCnt);

    // Start, login, connection and lifecycle.
    static void logAppStart(const std::string& start_from, double interval);
    // `host`: the gate the client connected to (or tried).
    static void logAppNetWork(double interval, const std::string& host);
    static void logAppLogin(const std::string& login_type, double interval);
    static void logLoginFail(const std::string& login_type, const std::string& reason);
    static void LogNoNetwork();
    static void LogConnectGate(const std::string& ab_group, int step,
                               const std::string& extra_info);
    static void LogPomelo(int step, const std::string& extra_info);
    static void LogReconnect(const std::string& type, const std::string& value);
    static void logReloginError(const std::string& udid, const std::string& appleId,
                                const std::string& oldId, const std::string& nowId);
    static void logCreateUser();
    static void logFirebaseInit();
    static void logUserState(int stars, int shields, const std::string& language, int shovel,
                             int gun, int bet, bool supportASTC);
    static void logEnterBackGround(int64_t hideTime);
    static void logEnterForeGround(int64_t hideTime, int64_t showTime, bool restart);
    static void logShowForceUpdate();
    static void logGotoStore();
    static void logLevelUp();

    // Slot and tutorial.
    static void logSlotSpin(const std::string& slot_type, const std::string& result,
                            int64_t prop_get_number, int bet, const std::string& coin_king_id,
                            int64_t coin_king_coins, int net_time, int activity_symbol);
    static void LogNewGuideSlot();
    static void LogNewGuideBuild();
    static void LogNewGuideBuy();
    static void LogNewGuideStar();
    static void LogNewGuideName(const std::string& head_id, const std::string& user_name,
                                const std::string& name_type);

    // Islands, attack, raid and sharing.
    static void LogAttackEvent(const std::string& attack_type, const std::string& attack_object_id,
                               const std::string& attack_target, const std::string& target_state,
                               const std::string& attack_result, int64_t coin_number,
                               bool is_friend);
    static void LogRaidEvent(int64_t raid_coins, bool is_friend, const std::string& target_id);
    static void LogBuildingPurchase(const std::string& show_id, const std::string& purchase_type,
                                    const std::string& building_type, int building_level,
                                    int64_t cost_coins, int64_t current_coins);
    static void LogBuildingFix(const std::string& building_type, const std::string& fix_state,
                               int buiding_level, int64_t cost_coins, int64_t current_coins);
    static void LogGrtFinishIsland2();
    static void LogGrtFixIsland1();
    static void LogGrtAttack5();
    static void LogGrtRaid5();
    static void LogGrtRevenge1();
    static void logMapShow(const std::string& show_from);
    static void logIslandNewsShow(const std::string& show_from);
    static void logShareShow(const std::string& show_from);
    static void logShareClick(const std::string& show_from);
    static void logShareEnd(const std::string& show_from, const std::string& result);
    static void logUseQuickBuild(int use);

    // Items, chests and rewards. The item type goes as its description ("coin", "spin") and
    // its member name ("Coin", "Spins"), which the spin warning reports.
    static void logPropGet(const std::string& prop_type, const std::string& typeName,
                           int64_t prop_number, const std::string& get_scene,
                           const std::string& param1);
    static void logPropConsume(const std::string& prop_type, int64_t prop_number,
                               const std::string& consume_scene);
    static void logBoxGet(int boxId, const std::string& other, const std::string& cards,
                          const std::string& equips);
    static void LogCardChest(int chest_id, const std::vector<int>& card_id_arr);
    static void LogEquipChestGet(int chest_id, const std::string& get_scene,
                                 const boost::json::object& equips);
    static void logDailyBonus(int what_day, int coin_number, int spin_number);
    static void logWheelShow(int64_t show_id, int current_level);
    static void logWheelSpin(int wheel_type, int wheel_result, int current_level,
                             int64_t coin_amount);
    static void logGoldenCardGet(int cardId, bool isNew, const std::string& from);

    // Store and rewarded videos.
    static void logShopShow(const std::string& show_from);
    static void logOrderSubmit(const std::string& order_from, const std::string& item_id,
                               const std::string& item_name, double order_amount,
                               const std::string& currency_type);
    // What the events had reached when a payment went through: "{id}_{section}_{count}_{goal}"
    // of the running collect event, and the same with the rank for the running tournament;
    // empty when none runs. Only a successful payment's record carries them.
    struct OrderEvents {
        std::string collectInfo, tournamentInfo;
    };
    static void logOrderPay(const std::string& pay_result, const std::string& order_id,
                            const std::string& item_id, double order_amount,
                            const std::string& reason, int duplicate,
                            const std::string& order_scene, const std::string& order_param,
                            const std::string& ext_reason, const OrderEvents& events = {});
    static void logMultiPackReward(int activityId, int index, int price);
    static void logAdStart(const std::string& adsource_id, const std::string& network_type,
                           const std::string& network_placement_id,
                           const std::string& ad_slot_name);
    static void logAdClose(const std::string& adsource_id, const std::string& network_type,
                           const std::string& network_placement_id, const std::string& ad_slot_name,
                           int get_reward, const std::string& error);

    // Social, rating and settings.
    static void logFriendsShow(int friend_number, int rank);
    static void logFriendRequest(int64_t timestamp, const std::string& result,
                                 const std::string& friend_id);
    static void logFriendVisit(const std::string& friend_id);
    static void logFriendRemove(const std::string& friend_id);
    static void logGiftsShow(const std::string& show_from);
    static void logFreePropGet(const std::string& prop_type, int friend_number, int prop_number);
    static void logInviteShow(const std::string& show_from);
    static void logInviteConfirm(const std::string& show_from);
    static void logInviteEnd(const std::string& show_from, const std::string& result,
                             const std::string& fbIds);
    static void logInviteReward(const std::string& friend_id, int spin_amount, int reason);
    static void logNativeShare(const std::string& show_from, int current_native, int current_fb);
    static void logLikeShow(const std::string& show_from);
    static void logLikeClick(const std::string& show_from);
    static void logRateShow();
    static void logRateClick();
    static void logRateClose(const std::string& close_type);
    static void logSettingSwitch(const std::string& switch_name, const std::string& switch_state);

    // Cards.
    static void LogCardPackReward(int card_pack_id);
    static void logCardSend(const std::string& cardId);
    static void logCardGiftCollect(int cardId, bool isNew);
    static void logCardAsk(int64_t show_id, int cardId);
    static void logCardAskSuccess(int64_t show_id);
    static void logCardRecycleEnter();
    static void logCardRecycleSelectChest(int chest_id, int current_card_stars);
    static void logCardRecycleSkipCD(int chest_id, int64_t cost_coins);
    static void logCardRecycleTrade(int chest_id, bool help_select, bool star_overflow);

    // Pets and equipment.
    static void logPetEnter();
    static void logPetFeed(int pet_id, const std::string& type, int use_state, int level_up,
                           int pet_food, int pet_level, int pet_xp);
    static void logPetSelect(int pet_id, int pet_level);
    static void logPetSkill(int pet_id, int current_bet, int skill_gain, int pet_level, int pet_xp,
                            int later_pet_level, int later_pet_xp, int pet_skill_xp);
    static void logEquipMergeShow(int64_t show_id, const std::string& show_from, int island_id,
                                  int cannon_id, int shovel_id);
    static void logEquipMerge(int equip_count_former, int equip_id_former, int equip_count_later,
                              int equip_id_later);
    static void logEquipConfirm(const std::string& equip_json);
    static void logEquipUse(int equip_id);
    static void logEquipSpeedupShow(int64_t show_id, int equip_id);
    static void logEquipSpeedup(int64_t show_id, int equip_id, const std::string& speed_type,
                                int gem_count);

    // Live events.
    static void logActivityShow(const std::string& activity_name);
    static void logActivityCollect(int collectCount, int section, const std::string& activityName,
                                   int activityId, int collectMax);
    static void logActivityChange(int collectCount, int section, const std::string& activityName,
                                  int activityId, int collectMax, int oldCount, int oldSection);
    static void logActivityRank(const std::string& activityName, int activityId, int rank,
                                int collectCount, int section, const std::string& group);
    static void logPassReward(int activity_id, int reward_index, int pass_active);
    static void logPassBonusBank(int activity_id, int bonus_bank_spins);
    // A quest id that is not a decimal number is logged and counts as 0.
    static void logPassQuest(int activity_id, const std::string& pass_quest_id);
    static void logPassPay(int activity_id, int collect_count);
    static void logPassLevelUp(int activity_id, int stage);
    static void logQuestEnter(const std::string& quests_name, const std::string& activity_id);
    static void logQuestSpin(const std::string& slot_type, const std::string& result,
                             int result_payout, int64_t bet, int64_t prop_get_number,
                             int quest_index, const std::string& quests_name,
                             const std::string& activity_id);
    static void logQuestReward(int quest_index, const std::string& quests_name,
                               const std::string& activity_id);
    static void logVotStart(int activity_item_id, int64_t guid);
    // The stage reward as "[{type name},{count},{item id}]".
    static void logVotStage(int stage_id, const std::string& rewardTypeName, int64_t rewardCount,
                            int rewardItemId, int64_t guid);
    static void logVotRevive(int stage_id, int64_t revive_cost, int64_t guid);
    static void logVotEnd(const std::string& result, int stage_id, int64_t guid);

  private:
    friend class Singleton<LogManager>;
    LogManager() = default;
    static void Send(const std::string& eventName, LogEvent logEvent);
    std::map<std::string, bool> _configSwitches;
    std::map<std::string, bool> logSwitchDic;
    std::map<std::string, int> beginnerLogDic;
};

}  // namespace tolvaro
