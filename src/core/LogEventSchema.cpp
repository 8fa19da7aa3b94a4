/*
 * Turns a compact text table of analytics records into schema objects that can be looked up by
 * record name. Each row pairs a record name with a space-separated list of parameters, and Build
 * splits that list into fields with a name and a value kind. The parse runs on the first call to
 * LogRecordSchemas, which keeps the result, and FindLogRecordSchema searches that same list. Rows
 * are plain strings, so the compiler checks neither names nor kinds: a row has to agree by hand
 * with the keys LogManager.cpp passes to LogEvent::Set for that record.
 */
#include <sstream>

#include "core/LogEvent.h"
#include "engine/Log.h"

namespace tolvaro {
namespace {

// Each record kind with its parameters as "name:kind": i int, l long, d double, s text. The
// names are the parameter keys the analytics service receives, spelt as it knows them.
constexpr std::pair<const char*, const char*> kRecords[] = {
    {"LogEvent", ""},
    {"SpinSlot",
     "slot_type:s result:s prop_get_number:l bet:i coin_king_id:s coin_king_coins:l net_time:i "
     "activity_symbol:i"},
    {"AttackEvent",
     "attack_type:s attack_object_id:s attack_target:s target_state:s attack_result:s "
     "coin_number:l is_friend:i"},
    {"RaidEvent", "raid_coins:l is_friend:i target_id:s"},
    {"BuildingPurchase",
     "show_id:s purchase_type:s building_type:s building_level:i cost_coins:l current_coins:l"},
    {"BuildingFix", "building_type:s fix_state:s buiding_level:i cost_coins:l current_coins:l"},
    {"PropShopShow", "show_from:s"},
    {"OrderSubmit", "order_from:s item_id:s item_name:s order_amount:d currency_type:s"},
    {"OrderPay",
     "pay_result:s order_id:s item_id:s order_amount:d fail_reason:s ext_reason:s duplicate:i "
     "order_scene:s order_param:s collect_info:s tournament_info:s"},
    {"AppStart", "cost_time:i start_from:s app_version:i"},
    {"AppLogin", "login_type:s cost_time:i app_version:i"},
    {"LoginFail", "failure_reason:s login_type:s app_version:i"},
    {"UserState", "stars:i shields:i language:s shovel:i gun:i bet:i supportASTC:i"},
    {"ActivityShow", "activity_name:s"},
    {"GiftsShow", "show_from:s"},
    {"IslandNewsShow", "show_from:s"},
    {"MapShow", "show_from:s"},
    {"FriendsShow", "friend_number:i rank:i"},
    {"DailyBonusProvide", "what_day:i coin_number:i spin_number:i"},
    {"FreePropGet", "prop_type:s friend_number:i prop_number:i"},
    {"InviteShow", "show_from:s"},
    {"InviteConfirm", "show_from:s"},
    {"InviteEnd", "show_from:s invite_result:s fbIds:s"},
    {"ShareShow", "show_from:s"},
    {"ShareClick", "show_from:s"},
    {"ShareEnd", "show_from:s share_result:s"},
    {"SettingSwitchClick", "switch_name:s switch_state:s"},
    {"LikeShow", "show_from:s"},
    {"LikeClick", "show_from:s"},
    {"RateClose", "close_type:s"},
    {"NewGuideBuild", "scr_name:s"},
    {"NewGuideBuy", "scr_name:s"},
    {"NewGuideStar", "scr_name:s"},
    {"NewGuideName", "head_id:s user_name:s name_type:s"},
    {"NewGuideSlot", "scr_name:s"},
    {"GrtFinIsl2", ""},
    {"GrtAttack5", ""},
    {"GrtRaid5", ""},
    {"GrtFixIsl1", ""},
    {"GrtRevenge1", ""},
    {"PropGet", "prop_type:s prop_number:l get_scene:s param1:s"},
    {"PropConsume", "prop_type:s prop_number:l consume_scene:s"},
    {"AppNetworking", "cost_time:i app_version:i host:s"},
    {"EnterBackGround", "hideTime:l"},
    {"EnterForeGround", "hideTime:l showTime:l restart:i"},
    {"ForceUpdateEvent", "appVersion:i"},
    {"ReloginError", "udid:s appleId:s oldId:s nowId:s"},
    {"NoNetwork", "app_version:i"},
    {"ConnectGate", "extra_info:s ab_group:s step:i app_version:i"},
    {"PomeloLog", "step:i extra_info:s app_version:i"},
    {"Reconnect", "type:s value:s"},
    {"Beginner", "event_name:s event_value:s"},
    {"CardChestGetLog", "chest_id:i card_id_arr_str:s"},
    {"CardPackCompleteLog", "card_pack_id:i"},
    {"ADStart", "adsource_id:s network_type:s network_placement_id:s ad_slot_name:s"},
    {"ADClose",
     "adsource_id:s network_type:s network_placement_id:s ad_slot_name:s get_reward:i error:s"},
    {"EquipChestGet", "chest_id:i get_scene:s equips:s"},
    {"EquipmentUpgradeShow", "show_id:l show_from:s island_id:i cannon_id:i shovel_id:i"},
    {"EquipmentMerge",
     "equip_count_former:i equip_id_former:i equip_count_later:i equip_id_later:i"},
    {"EquipmentConfirm", "equip_json:s"},
    {"EquipmentUse", "equip_id:i"},
    {"SpeedupShow", "show_id:l equip_id:i"},
    {"EquipSpeedup", "show_id:l equip_id:i speed_type:s gem_count:i"},
    {"Newbie", "param:s"},
    {"CardSendEvent", "cardId:s"},
    {"CardGiftCollectEvent", "cardId:i isNew:i"},
    {"CardAskEvent", "show_id:l cardId:i"},
    {"CardAskSuccessEvent", "show_id:l"},
    {"ActivityChangeEvent",
     "collectCount:i section:i activityName:s activityId:i collectMax:i oldCount:i "
     "oldSection:i"},
    {"ActivityCollectEvent", "collectCount:i section:i activityName:s activityId:i collectMax:i"},
    {"ActivityRankEvent", "activityName:s activityId:i rank:i collectCount:i section:i group:s"},
    {"WheelShow", "show_id:l current_level:i"},
    {"WheelSpin", "wheel_type:i wheel_result:i current_level:i coin_amount:l"},
    {"FriendRequestEvent", "show_id:l result:s friend_id:s"},
    {"NativeShareEvent", "show_id:l show_from:s current_native:i current_fb:i"},
    {"InviteRewardEvent", "friend_id:s spin_amount:i reason:i"},
    {"FriendVisitEvent", "friend_id:s"},
    {"FriendRemoveEvent", "friend_id:s"},
    {"PetEnterEvent", "show_id:l"},
    {"PetFeedEvent",
     "pet_id:i use_time:l type:s use_state:i level_up:i pet_food:i pet_level:i pet_xp:i"},
    {"PetSelectEvent", "pet_id:i pet_level:i"},
    {"PetSkillEvent",
     "pet_id:i current_bet:i skill_gain:i pet_level:i pet_xp:i later_pet_level:i "
     "later_pet_xp:i pet_skill_xp:i"},
    {"MultiPackRewardEvent", "activityId:i index:i price:i"},
    {"BoxGetEvent", "boxId:i cards:s equips:s other:s"},
    {"QuickBuildUseEvent", "use:i"},
    {"VotStartEvent", "show_id:l activity_item_id:i guid:l"},
    {"VotStageEvent", "stage_id:i stage_reward:s guid:l"},
    {"VotReviveEvent", "stage_id:i revive_cost:l guid:l"},
    {"VotEndEvent", "result:s stage_id:i guid:l"},
    {"CardRecycleEnterEvent", "show_id:l"},
    {"CardRecycleSelectChestEvent", "chest_id:i current_card_stars:i"},
    {"CardRecycleSkipCDEvent", "chest_id:i cost_coins:l"},
    {"CardRecycleTradeEvent", "chest_id:i help_select:i star_overflow:i"},
    {"QuestEnterEvent", "show_id:l quests_name:s activity_id:s"},
    {"QuestSpinEvent",
     "slot_type:s result:s result_payout:i bet:l prop_get_number:l quest_index:i quests_name:s "
     "activity_id:s"},
    {"QuestRewardEvent", "quest_index:i quests_name:s activity_id:s"},
    {"GoldenCardEvent", "cardId:i isNew:i from:s"},
    {"PassRewardEvent", "reward_index:i pass_active:i activity_id:i"},
    {"PassBonusBank", "activity_id:i bonus_bank_spins:i"},
    {"PassQuestEvent", "pass_quest_id:i activity_id:i"},
    {"PassPayEvent", "collect_count:i activity_id:i"},
    {"PassLevelUpEvent", "stage:i activity_id:i"},
};

// A letter other than l, d or s reads as Int, so i needs no case of its own and a mistyped letter
// gives an Int field with no error. A new kind takes a case here as well as its letter in the
// table.
LogFieldType KindOf(char c) {
    switch (c) {
        case 'l':
            return LogFieldType::Long;
        case 'd':
            return LogFieldType::Double;
        case 's':
            return LogFieldType::Text;
        default:
            return LogFieldType::Int;
    }
}

// Keeps the order of the table and does not look for duplicates: with two rows of one name both
// would be stored, and FindLogRecordSchema would return the first.
std::vector<LogRecordSchema> Build() {
    std::vector<LogRecordSchema> out;
    for (const auto& [record, fields] : kRecords) {
        // Stays without fields for a row with an empty list, such as GrtRaid5, so a record without
        // parameters is still known by name.
        LogRecordSchema schema{record, {}};
        std::istringstream in(fields);
        // Splitting on whitespace is why a list that runs over two string literals needs a space
        // at the end of the first. Without the one after net_time:i in SpinSlot, the text would
        // join into the single word net_time:iactivity_symbol:i, which gives one field named
        // net_time and loses activity_symbol.
        for (std::string word; in >> word;) {
            const size_t colon = word.find(':');
            // For order_amount:d the colon is at index 12, so the first 12 characters are the name
            // and the last character, d, gives Double. Extraction never yields an empty word, so
            // back() has a character to read.
            schema.fields.push_back({word.substr(0, colon), KindOf(word.back())});
        }
        out.push_back(std::move(schema));
    }
    return out;
}

}  // namespace

// The table is parsed once, on first use, even when several threads arrive together. Nothing
// changes the vector afterwards, which keeps the element addresses handed out by
// FindLogRecordSchema valid.
const std::vector<LogRecordSchema>& LogRecordSchemas() {
    static const std::vector<LogRecordSchema> schemas = Build();
    return schemas;
}

// Takes the record kind, not the event name sent with it: SpinSlot is found, spin_slot is not. The
// match is case-sensitive. The result points into the shared vector, so the caller must not free
// it, and it is null for an unknown name.
const LogRecordSchema* FindLogRecordSchema(std::string_view record) {
    for (const LogRecordSchema& s : LogRecordSchemas()) {
        if (s.record == record)
            return &s;
    }
    return nullptr;
}

}  // namespace tolvaro
