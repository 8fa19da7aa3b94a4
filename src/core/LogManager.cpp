/*
 * Builds analytics records for game events and hands them to the Firebase transport. A typical
 * method fills a LogEvent of a named kind with values by key and passes it to Send with an event
 * name. Send drops it if the services are being released and no transport exists; otherwise
 * sendToServer adds the player's base figures just before it leaves. Errors go through logError,
 * and purchases go to AdjustManager instead. LogManager also keeps the log switches and the
 * numbering of the beginner steps. Record kinds and keys have to be spelt as in the table of
 * LogEventSchema.cpp.
 */
#include "core/LogManager.h"

#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>
#include <charconv>

#include "core/AdjustManager.h"
#include "core/ClientVersion.h"
#include "core/FirebaseManager.h"
#include "core/HookTables.h"
#include "core/HttpConstants.h"
#include "core/ServerClock.h"
#include "core/TimeUtil.h"
#include "engine/Log.h"
#include "engine/TextBytes.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "LogManager";

// Seconds as the whole milliseconds the records carry.
int64_t CostTime(double interval) {
    // The cast cuts toward zero instead of rounding: 0.25 seconds gives 250, and 1.2345 gives
    // 1234. A value already in milliseconds would come out a thousand times too large.
    return static_cast<int64_t>(interval * 1000);
}

// Calling an empty std::function throws std::bad_function_call, so an unset hook yields the
// fallback instead. Both parameters deduce T, so an explicit fallback has to be exactly the hook's
// return type; this is why callers write out an empty std::optional of Figures, where std::nullopt
// would not compile.
template <class T>
T Or(const std::function<T()>& f, T fallback = {}) {
    return f ? f() : fallback;
}

// Stamps records whose caller passes no time, such as show_id in PetEnterEvent and use_time in
// PetFeedEvent. The value is read while the record is being built, before Send decides whether it
// goes out.
int64_t ServerTime() {
    return ServerClock::Instance().Now();
}

// A record with one text parameter.
LogEvent With(const char* record, const char* key, const std::string& value) {
    // Set changes the temporary in place and hands back a reference to it, so without std::move
    // the return would copy the record. The temporary lives until the end of the return statement,
    // after the result has been built from it. The longer chains in this file use std::move for
    // the same reason.
    return std::move(LogEvent(record).Set(key, value));
}

}  // namespace

// The object is made on the first call, not at a fixed point in start-up, so code running during
// static initialisation can reach it whatever order the source files are initialised in. Callers
// share one object by reference, and a hook set through it is seen by the next event.
LogManager::Services& LogManager::services() {
    static Services s;
    return s;
}

namespace {
// Constructed during static initialisation for its side effect; nothing refers to it by name. The
// template argument is the address of the accessor, so the Services object itself need not exist
// before this line.
const HookTables::Registration registration{HookTables::Of<&LogManager::services>()};
}  // namespace

HookTable LogManager::Services::Hooks() const {
    // The text playerFigures is the name under which the hook is listed, separate from the C++
    // member, so renaming one does not rename the other. A further hook in Services needs its own
    // Add here to be part of the table.
    return HookTable::Of("LogManager", *this).Add("playerFigures", playerFigures);
}

// Base figures are read at the moment of sending, not when the caller filled the record, so they
// show the player's state as of this call. With the hook unset, or when it returns nothing, the
// record goes out without them.
void LogManager::sendToServer(const std::string& eventName, LogEvent logEvent) {
    if (auto figures = Or(services().playerFigures, std::optional<Services::Figures>()))
        logEvent.SetBase(figures->islandId, figures->coins, figures->spins, figures->gems);
    Log::Info(kTag, eventName);
    // The record is a by-value parameter, so it belongs to this call and can be moved on; it must
    // not be read after this line.
    FirebaseManager::Instance().trackEvent(eventName, std::move(logEvent));
}

// Both conditions have to hold for a record to be dropped: while services are being released but
// the transport still exists, events still go out. A dropped event leaves no line in the device
// log, since sendToServer writes that line.
void LogManager::Send(const std::string& eventName, LogEvent logEvent) {
    // Analytics written while every service is being released would bring the services back.
    if (ServiceOwner::Releasing() && !FirebaseManager::HasInstance())
        return;
    sendToServer(eventName, std::move(logEvent));
}

void LogManager::logError(const std::string& errorType, const std::string& errorMessage,
                          const std::string& customKey) {
    // On this path only the type reaches the device log. Scrub is a member of the transport, which
    // must not be created here, so the message and key, scrubbed on the normal path, are left out.
    if (ServiceOwner::Releasing() && !FirebaseManager::HasInstance()) {
        Log::Info(kTag, "logError(): " + errorType);
        return;
    }
    // The device log is the one record of an error reported before the services are ready.
    FirebaseManager& transport = FirebaseManager::Instance();
    // The device line gets scrubbed copies, while LogError below receives the three texts as the
    // caller passed them. The separator keeps the fields apart within one line, in the order type,
    // message, key.
    Log::Info(kTag, "logError(): " + transport.Scrub(errorType) + kErrorFieldSeparator +
                        transport.Scrub(errorMessage) + kErrorFieldSeparator +
                        transport.Scrub(customKey));
    transport.LogError(errorType, errorMessage, customKey);
}

// Files the error under the part of the url that tells one download from another: when the url is
// the base followed by pic/a.png, the key is pic/a.png. A url that does not begin with the base,
// or an empty base, leaves the whole url as the key.
void LogManager::logDownloadError(const std::string& errorMessage, const std::string& url) {
    // The content server's base address is cut off the front of download urls.
    const std::string base = HttpConstants::ResServerUrlBase();
    std::string key = url;
    if (!base.empty() && url.starts_with(base))
        key = url.substr(base.size());
    logError(ErrorLogType::DOWNLOAD_ERROR, errorMessage, key);
}

// Only price, currency and receiptId are used; the unnamed parameters are accepted and ignored.
// The receipt comes before the currency in this signature but after it in the call to LogPurchase,
// and both are strings here, so a swap is easy to miss.
void LogManager::logPurchaseEvent(double price, const std::string&, const std::string&,
                                  const std::string& receiptId, int, const std::string& currency) {
    AdjustManager::Instance().LogPurchase(price, currency, receiptId);
}

// Replaces the contents of _configSwitches, so keys missing from the new object do not stay there.
// Each value is reduced to on or off, where on is true, the number 1 or the text "1". For example
// {"a": true, "b": 1, "c": "1", "d": "true", "e": 2} stores a, b and c as on and d and e as off;
// null, arrays and nested objects are off too.
void LogManager::setLogSwitches(const boost::json::object& switches) {
    _configSwitches.clear();
    for (const auto& [key, entry] : switches) {
        bool on = false;
        if (const bool* b = entry.if_bool())
            on = *b;
        else if (const int64_t* i = entry.if_int64())
            on = *i == 1;
        else if (const double* d = entry.if_double())
            on = *d == 1.0;
        else if (const boost::json::string* s = entry.if_string())
            on = *s == "1";
        _configSwitches[std::string(key)] = on;
    }
}

// Asks logSwitchDic first, which holds answers found earlier, and then the configuration stored by
// setLogSwitches.
bool LogManager::getLogSwitch(const std::string& key) {
    if (auto it = logSwitchDic.find(key); it != logSwitchDic.end())
        return it->second;
    auto it = _configSwitches.find(key);
    // A key found in neither map reads as off. That miss is not stored, so a key that arrives with
    // a later configuration is still picked up.
    if (it == _configSwitches.end())
        return false;
    logSwitchDic[key] = it->second;
    return it->second;
}

const std::map<std::string, int>& LogManager::initBeginnerLogDic() {
    // The map is filled on the first call and then reused; being non-empty is the only sign that
    // it has been filled. The caller gets a reference to the member, not a copy.
    if (beginnerLogDic.empty()) {
        // The order of this list is data: the position decides the step number, which becomes part
        // of the event name in LogNewbie. A key inserted in the middle shifts the number of every
        // later key and so renames those events, while one added at the end leaves the others
        // alone.
        static const char* const keys[] = {
            "text_begin",   "build",        "text_star",      "name",
            "text_nocoins", "spin1",        "spin2",          "spin3",
            "spin4",        "attack1",      "attack_ok1",     "spin5",
            "spin6",        "spin7",        "spin8",          "spin9",
            "spin10",       "spin11",       "attack2",        "attack_ok2",
            "spin12",       "spin13",       "spin14",         "dig1",
            "dig2",         "dig3",         "raid_ok",        "spin15",
            "spin16",       "spin17",       "spin18",         "reward_spins",
            "swipe_build",  "lv2",          "autospin",       "spin21_attack1",
            "spin27_spins", "spin36_raid1", "spin41_attack2", "spin48_attack3",
            "spin53_raid2", "lv3"};
        // Numbering starts at 3, so text_begin is 3, spin1, the sixth key, is 8, and lv3, the last
        // of 42, is 44.
        int step = 3;
        for (const char* key : keys)
            beginnerLogDic[key] = step++;
    }
    return beginnerLogDic;
}

// The step number and the key together form the event name: spin1 is sent as qk_8_spin1. A key
// missing from the table sends nothing and leaves no message, so a new key needs an entry in
// initBeginnerLogDic first.
void LogManager::LogNewbie(const std::string& key, const std::string& param) {
    const auto& table = Instance().initBeginnerLogDic();
    auto it = table.find(key);
    if (it == table.end())
        return;
    Send("qk_" + std::to_string(it->second) + "_" + key, With("Newbie", "param", param));
}

// Maps a spin count to a beginner key: 7 gives spin7, 21 gives spin21_attack1, and 0, 19, 20 or 54
// give an empty string, which LogNewbieSpin takes as no event. Every text built here has to exist
// in initBeginnerLogDic, since LogNewbie drops a key it does not find; raising the upper bound of
// 18 therefore calls for new keys there.
std::string LogManager::NewbieSpinKey(int spinCnt) {
    if (spinCnt >= 1 && spinCnt <= 18)
        return "spin" + std::to_string(spinCnt);
    static const std::map<int, std::string> named = {{21, "spin21_attack1"}, {27, "spin27_spins"},
                                                     {36, "spin36_raid1"},   {41, "spin41_attack2"},
                                                     {48, "spin48_attack3"}, {53, "spin53_raid2"}};
    auto it = named.find(spinCnt);
    return it == named.end() ? std::string() : it->second;
}

void LogManager::LogNewbieSpin(int spinCnt) {
    if (std::string key = NewbieSpinKey(spinCnt); !key.empty())
        LogNewbie(key);
}

// Sends only for a player on island 1. Without figures the island is unknown and the event is
// dropped too, whereas sendToServer sends a record without them. The hook is called again inside
// sendToServer, so the figures in the record come from that second call.
void LogManager::LogBeginner(const std::string& event_name, const std::string& event_value) {
    auto figures = Or(services().playerFigures, std::optional<Services::Figures>());
    if (!figures || figures->islandId != 1)
        return;
    Send("beginner",
         std::move(
             LogEvent("Beginner").Set("event_name", event_name).Set("event_value", event_value)));
}

// The interval is in seconds and leaves as whole milliseconds through CostTime, as do the network
// and login timings below. The client version is filled in here, so callers do not pass it.
void LogManager::logAppStart(const std::string& start_from, double interval) {
    Send("app_start", std::move(LogEvent("AppStart")
                                    .Set("cost_time", CostTime(interval))
                                    .Set("start_from", start_from)
                                    .Set("app_version", kClientVersion)));
}
void LogManager::logAppNetWork(double interval, const std::string& host) {
    Send("app_networking", std::move(LogEvent("AppNetworking")
                                         .Set("cost_time", CostTime(interval))
                                         .Set("app_version", kClientVersion)
                                         .Set("host", host)));
}
void LogManager::logAppLogin(const std::string& login_type, double interval) {
    Send("app_login", std::move(LogEvent("AppLogin")
                                    .Set("login_type", login_type)
                                    .Set("cost_time", CostTime(interval))
                                    .Set("app_version", kClientVersion)));
}
void LogManager::logLoginFail(const std::string& login_type, const std::string& reason) {
    Send("login_fail", std::move(LogEvent("LoginFail")
                                     .Set("failure_reason", reason)
                                     .Set("login_type", login_type)
                                     .Set("app_version", kClientVersion)));
}
void LogManager::LogNoNetwork() {
    Send("no_network", std::move(LogEvent("NoNetwork").Set("app_version", kClientVersion)));
}
void LogManager::LogConnectGate(const std::string& ab_group, int step,
                                const std::string& extra_info) {
    Send("connect_gate", std::move(LogEvent("ConnectGate")
                                       .Set("ab_group", ab_group)
                                       .Set("step", step)
                                       .Set("extra_info", extra_info)
                                       .Set("app_version", kClientVersion)));
}
// The event name pomelo is what the transport receives, while PomeloLog is the record kind that
// FindLogRecordSchema knows. The two are separate texts and have to be kept apart throughout this
// class.
void LogManager::LogPomelo(int step, const std::string& extra_info) {
    Send("pomelo", std::move(LogEvent("PomeloLog")
                                 .Set("step", step)
                                 .Set("extra_info", extra_info)
                                 .Set("app_version", kClientVersion)));
}
void LogManager::LogReconnect(const std::string& type, const std::string& value) {
    Send("reconnect", std::move(LogEvent("Reconnect").Set("type", type).Set("value", value)));
}
// An empty appleId is replaced by the text null, while udid, oldId and nowId go out as given, even
// when empty. Whatever reads these records therefore meets that text where no appleId was known.
void LogManager::logReloginError(const std::string& udid, const std::string& appleId,
                                 const std::string& oldId, const std::string& nowId) {
    Send("relogin_error", std::move(LogEvent("ReloginError")
                                        .Set("udid", udid)
                                        .Set("appleId", appleId.empty() ? "null" : appleId)
                                        .Set("oldId", oldId)
                                        .Set("nowId", nowId)));
}
// Has no parameters of its own, but sendToServer still adds the base figures when they are
// available, so the record is not necessarily empty. logFirebaseInit and logLevelUp work the same
// way.
void LogManager::logCreateUser() {
    Send("create_user", LogEvent());
}
void LogManager::logFirebaseInit() {
    Send("firebase_init", LogEvent());
}
// The bool supportASTC is declared with kind i in the UserState row, and so are the other flags in
// this class, such as is_friend, restart and isNew. A new flag follows the same convention in the
// table.
void LogManager::logUserState(int stars, int shields, const std::string& language, int shovel,
                              int gun, int bet, bool supportASTC) {
    Send("user_state", std::move(LogEvent("UserState")
                                     .Set("stars", stars)
                                     .Set("shields", shields)
                                     .Set("language", language)
                                     .Set("shovel", shovel)
                                     .Set("gun", gun)
                                     .Set("bet", bet)
                                     .Set("supportASTC", supportASTC)));
}
void LogManager::logEnterBackGround(int64_t hideTime) {
    Send("enter_background", std::move(LogEvent("EnterBackGround").Set("hideTime", hideTime)));
}
void LogManager::logEnterForeGround(int64_t hideTime, int64_t showTime, bool restart) {
    Send("enter_foreground", std::move(LogEvent("EnterForeGround")
                                           .Set("hideTime", hideTime)
                                           .Set("showTime", showTime)
                                           .Set("restart", restart)));
}
// Shares the record kind ForceUpdateEvent with logGotoStore below, so only the event name tells
// the two apart. The key is appVersion here, not app_version as in the start and login records;
// both spellings are in the table, and one cannot stand in for the other.
void LogManager::logShowForceUpdate() {
    Send("force_update_show",
         std::move(LogEvent("ForceUpdateEvent").Set("appVersion", kClientVersion)));
}
void LogManager::logGotoStore() {
    Send("force_update_go_store",
         std::move(LogEvent("ForceUpdateEvent").Set("appVersion", kClientVersion)));
}
void LogManager::logLevelUp() {
    Send("level_up", LogEvent());
}

// The bet is an int here and its row says i, whereas logQuestSpin takes a 64-bit bet and its row
// says l. Widening this one means changing the signature and the SpinSlot row together.
void LogManager::logSlotSpin(const std::string& slot_type, const std::string& result,
                             int64_t prop_get_number, int bet, const std::string& coin_king_id,
                             int64_t coin_king_coins, int net_time, int activity_symbol) {
    Send("spin_slot", std::move(LogEvent("SpinSlot")
                                    .Set("slot_type", slot_type)
                                    .Set("result", result)
                                    .Set("prop_get_number", prop_get_number)
                                    .Set("bet", bet)
                                    .Set("coin_king_id", coin_king_id)
                                    .Set("coin_king_coins", coin_king_coins)
                                    .Set("net_time", net_time)
                                    .Set("activity_symbol", activity_symbol)));
}
// This and the next three guide events take no argument and carry a fixed scr_name. The build and
// star events both send island, so their event names are what separates them.
void LogManager::LogNewGuideSlot() {
    Send("new_guide_slot", With("NewGuideSlot", "scr_name", "slot"));
}
void LogManager::LogNewGuideBuild() {
    Send("new_guide_build", With("NewGuideBuild", "scr_name", "island"));
}
void LogManager::LogNewGuideBuy() {
    Send("new_guide_buy", With("NewGuideBuy", "scr_name", "island_shop"));
}
void LogManager::LogNewGuideStar() {
    Send("new_guide_star", With("NewGuideStar", "scr_name", "island"));
}
void LogManager::LogNewGuideName(const std::string& head_id, const std::string& user_name,
                                 const std::string& name_type) {
    Send("new_guide_name", std::move(LogEvent("NewGuideName")
                                         .Set("head_id", head_id)
                                         .Set("user_name", user_name)
                                         .Set("name_type", name_type)));
}

// The first five arguments are all strings, so the compiler cannot notice two of them swapped at a
// call site. Their order here is the same as in the AttackEvent row.
void LogManager::LogAttackEvent(const std::string& attack_type, const std::string& attack_object_id,
                                const std::string& attack_target, const std::string& target_state,
                                const std::string& attack_result, int64_t coin_number,
                                bool is_friend) {
    Send("attack_event", std::move(LogEvent("AttackEvent")
                                       .Set("attack_type", attack_type)
                                       .Set("attack_object_id", attack_object_id)
                                       .Set("attack_target", attack_target)
                                       .Set("target_state", target_state)
                                       .Set("attack_result", attack_result)
                                       .Set("coin_number", coin_number)
                                       .Set("is_friend", is_friend)));
}
void LogManager::LogRaidEvent(int64_t raid_coins, bool is_friend, const std::string& target_id) {
    Send("raid_event", std::move(LogEvent("RaidEvent")
                                     .Set("raid_coins", raid_coins)
                                     .Set("is_friend", is_friend)
                                     .Set("target_id", target_id)));
}
// The show_id is text in this record, while WheelShow, CardAskEvent and others declare a 64-bit
// number under the same key. A value cannot be passed from one kind to the other without
// conversion.
void LogManager::LogBuildingPurchase(const std::string& show_id, const std::string& purchase_type,
                                     const std::string& building_type, int building_level,
                                     int64_t cost_coins, int64_t current_coins) {
    Send("building_purchase", std::move(LogEvent("BuildingPurchase")
                                            .Set("show_id", show_id)
                                            .Set("purchase_type", purchase_type)
                                            .Set("building_type", building_type)
                                            .Set("building_level", building_level)
                                            .Set("cost_coins", cost_coins)
                                            .Set("current_coins", current_coins)));
}
// The key is spelt buiding_level, as in the BuildingFix row, while BuildingPurchase uses
// building_level. The key has to keep matching its row, so a change of spelling touches both
// places and whatever reads the records.
void LogManager::LogBuildingFix(const std::string& building_type, const std::string& fix_state,
                                int buiding_level, int64_t cost_coins, int64_t current_coins) {
    Send("building_fix", std::move(LogEvent("BuildingFix")
                                       .Set("building_type", building_type)
                                       .Set("fix_state", fix_state)
                                       .Set("buiding_level", buiding_level)
                                       .Set("cost_coins", cost_coins)
                                       .Set("current_coins", current_coins)));
}
// The five grt events have rows without parameters and go to Send on every call. Nothing here
// checks that the milestone in the name was reached or that the event has gone out before, so the
// caller decides when and how often.
void LogManager::LogGrtFinishIsland2() {
    Send("grt_fin_isl_2", LogEvent("GrtFinIsl2"));
}
void LogManager::LogGrtFixIsland1() {
    Send("grt_fix_isl_1", LogEvent("GrtFixIsl1"));
}
void LogManager::LogGrtAttack5() {
    Send("grt_attack_5", LogEvent("GrtAttack5"));
}
void LogManager::LogGrtRaid5() {
    Send("grt_raid_5", LogEvent("GrtRaid5"));
}
void LogManager::LogGrtRevenge1() {
    Send("grt_revenge_1", LogEvent("GrtRevenge1"));
}
void LogManager::logMapShow(const std::string& show_from) {
    Send("map_show", With("MapShow", "show_from", show_from));
}
void LogManager::logIslandNewsShow(const std::string& show_from) {
    Send("island_news_show", With("IslandNewsShow", "show_from", show_from));
}
void LogManager::logShareShow(const std::string& show_from) {
    Send("share_show", With("ShareShow", "show_from", show_from));
}
void LogManager::logShareClick(const std::string& show_from) {
    Send("share_click", With("ShareClick", "show_from", show_from));
}
void LogManager::logShareEnd(const std::string& show_from, const std::string& result) {
    Send("share_end",
         std::move(LogEvent("ShareEnd").Set("show_from", show_from).Set("share_result", result)));
}
void LogManager::logUseQuickBuild(int use) {
    Send("use_quick_build", std::move(LogEvent("QuickBuildUseEvent").Set("use", use)));
}

// The typeName argument is not part of the record; it serves the check at the end, and prop_type
// is what gets sent. The two stand next to each other and are both strings, so mind their order.
void LogManager::logPropGet(const std::string& prop_type, const std::string& typeName,
                            int64_t prop_number, const std::string& get_scene,
                            const std::string& param1) {
    Send("prop_get", std::move(LogEvent("PropGet")
                                   .Set("prop_type", prop_type)
                                   .Set("prop_number", prop_number)
                                   .Set("get_scene", get_scene)
                                   .Set("param1", param1)));
    // The comparison is strict, so a grant of exactly spinThreshold gives no warning, and only the
    // type name Spins is checked. The prop_get event has already been passed on, so the warning
    // comes in addition to it. For 5000 spins from a scene named shop, with a threshold below
    // that, the message reads item_type:Spins,count:5000,get_scene:shop.
    if (typeName == "Spins" && prop_number > spinThreshold)
        logError(ErrorLogType::ITEM_GET_WARNING, "item_type:" + typeName +
                                                     ",count:" + std::to_string(prop_number) +
                                                     ",get_scene:" + get_scene);
}
void LogManager::logPropConsume(const std::string& prop_type, int64_t prop_number,
                                const std::string& consume_scene) {
    Send("prop_consume", std::move(LogEvent("PropConsume")
                                       .Set("prop_type", prop_type)
                                       .Set("prop_number", prop_number)
                                       .Set("consume_scene", consume_scene)));
}
// Takes other before cards and equips, while the BoxGetEvent row lists it last. All three are
// strings, so call sites have to be checked against this signature and not against the row.
void LogManager::logBoxGet(int boxId, const std::string& other, const std::string& cards,
                           const std::string& equips) {
    Send("box_get", std::move(LogEvent("BoxGetEvent")
                                  .Set("boxId", boxId)
                                  .Set("other", other)
                                  .Set("cards", cards)
                                  .Set("equips", equips)));
}
void LogManager::LogCardChest(int chest_id, const std::vector<int>& card_id_arr) {
    LogEvent e("CardChestGetLog");
    e.Set("chest_id", chest_id);
    // With no cards the parameter is left unset instead of being sent as an empty text. This
    // condition is why the record is built step by step in a named variable and moved into Send at
    // the end.
    if (!card_id_arr.empty()) {
        e.Set("card_id_arr_str", text::CommaJoined<int>(card_id_arr));
    }
    Send("card_chest_get", std::move(e));
}
// The object is serialised to JSON text because the row declares equips as s. An object with no
// members becomes the text {}, so the parameter is set even then, unlike the card list in
// LogCardChest.
void LogManager::LogEquipChestGet(int chest_id, const std::string& get_scene,
                                  const boost::json::object& equips) {
    Send("equipment_chest_get", std::move(LogEvent("EquipChestGet")
                                              .Set("chest_id", chest_id)
                                              .Set("get_scene", get_scene)
                                              .Set("equips", boost::json::serialize(equips))));
}
void LogManager::logDailyBonus(int what_day, int coin_number, int spin_number) {
    Send("daily_bonus_provide", std::move(LogEvent("DailyBonusProvide")
                                              .Set("what_day", what_day)
                                              .Set("coin_number", coin_number)
                                              .Set("spin_number", spin_number)));
}
void LogManager::logWheelShow(int64_t show_id, int current_level) {
    Send("wheel_show",
         std::move(
             LogEvent("WheelShow").Set("show_id", show_id).Set("current_level", current_level)));
}
void LogManager::logWheelSpin(int wheel_type, int wheel_result, int current_level,
                              int64_t coin_amount) {
    Send("wheel_spin", std::move(LogEvent("WheelSpin")
                                     .Set("wheel_type", wheel_type)
                                     .Set("wheel_result", wheel_result)
                                     .Set("current_level", current_level)
                                     .Set("coin_amount", coin_amount)));
}
void LogManager::logGoldenCardGet(int cardId, bool isNew, const std::string& from) {
    Send("golden_card_get", std::move(LogEvent("GoldenCardEvent")
                                          .Set("cardId", cardId)
                                          .Set("isNew", isNew)
                                          .Set("from", from)));
}

void LogManager::logShopShow(const std::string& show_from) {
    Send("prop_shop_show", With("PropShopShow", "show_from", show_from));
}
void LogManager::logOrderSubmit(const std::string& order_from, const std::string& item_id,
                                const std::string& item_name, double order_amount,
                                const std::string& currency_type) {
    Send("order_submit", std::move(LogEvent("OrderSubmit")
                                       .Set("order_from", order_from)
                                       .Set("item_id", item_id)
                                       .Set("item_name", item_name)
                                       .Set("order_amount", order_amount)
                                       .Set("currency_type", currency_type)));
}
// Here ext_reason comes near the end of the arguments, far from reason, although the two are set
// side by side in the record. Most neighbours are strings too, so a misplaced argument can
// compile.
void LogManager::logOrderPay(const std::string& pay_result, const std::string& order_id,
                             const std::string& item_id, double order_amount,
                             const std::string& reason, int duplicate,
                             const std::string& order_scene, const std::string& order_param,
                             const std::string& ext_reason, const OrderEvents& events) {
    LogEvent e("OrderPay");
    e.Set("pay_result", pay_result)
        .Set("order_id", order_id)
        .Set("item_id", item_id)
        .Set("order_amount", order_amount)
        .Set("fail_reason", reason)
        .Set("ext_reason", ext_reason)
        .Set("duplicate", duplicate);
    // A payment whose result is anything but the exact text success goes out without these four
    // parameters, not with empty ones. The reasons and duplicate are set above in both cases, so a
    // successful record still carries whatever reason the caller gave.
    if (pay_result == "success") {
        e.Set("order_scene", order_scene)
            .Set("order_param", order_param)
            .Set("collect_info", events.collectInfo)
            .Set("tournament_info", events.tournamentInfo);
    }
    Send("order_pay", std::move(e));
}
void LogManager::logMultiPackReward(int activityId, int index, int price) {
    Send("multi_pack_reward", std::move(LogEvent("MultiPackRewardEvent")
                                            .Set("activityId", activityId)
                                            .Set("index", index)
                                            .Set("price", price)));
}
void LogManager::logAdStart(const std::string& adsource_id, const std::string& network_type,
                            const std::string& network_placement_id,
                            const std::string& ad_slot_name) {
    Send("ad_start", std::move(LogEvent("ADStart")
                                   .Set("adsource_id", adsource_id)
                                   .Set("network_type", network_type)
                                   .Set("network_placement_id", network_placement_id)
                                   .Set("ad_slot_name", ad_slot_name)));
}
// Takes the same four ad strings as logAdStart, in the same order, so a start and a close can be
// compared by them. A change to one of those keys concerns both methods and both rows.
void LogManager::logAdClose(const std::string& adsource_id, const std::string& network_type,
                            const std::string& network_placement_id,
                            const std::string& ad_slot_name, int get_reward,
                            const std::string& error) {
    Send("ad_close", std::move(LogEvent("ADClose")
                                   .Set("adsource_id", adsource_id)
                                   .Set("network_type", network_type)
                                   .Set("network_placement_id", network_placement_id)
                                   .Set("ad_slot_name", ad_slot_name)
                                   .Set("get_reward", get_reward)
                                   .Set("error", error)));
}

void LogManager::logFriendsShow(int friend_number, int rank) {
    Send("friends_show",
         std::move(LogEvent("FriendsShow").Set("friend_number", friend_number).Set("rank", rank)));
}
// The timestamp argument travels under the key show_id, so in this record that value is a time
// chosen by the caller.
void LogManager::logFriendRequest(int64_t timestamp, const std::string& result,
                                  const std::string& friend_id) {
    Send("friend_request", std::move(LogEvent("FriendRequestEvent")
                                         .Set("show_id", timestamp)
                                         .Set("result", result)
                                         .Set("friend_id", friend_id)));
}
void LogManager::logFriendVisit(const std::string& friend_id) {
    Send("friend_visit", With("FriendVisitEvent", "friend_id", friend_id));
}
void LogManager::logFriendRemove(const std::string& friend_id) {
    Send("friend_remove", With("FriendRemoveEvent", "friend_id", friend_id));
}
void LogManager::logGiftsShow(const std::string& show_from) {
    Send("gifts_show", With("GiftsShow", "show_from", show_from));
}
void LogManager::logFreePropGet(const std::string& prop_type, int friend_number, int prop_number) {
    Send("free_prop_get", std::move(LogEvent("FreePropGet")
                                        .Set("prop_type", prop_type)
                                        .Set("friend_number", friend_number)
                                        .Set("prop_number", prop_number)));
}
void LogManager::logInviteShow(const std::string& show_from) {
    Send("invite_show", With("InviteShow", "show_from", show_from));
}
void LogManager::logInviteConfirm(const std::string& show_from) {
    Send("invite_confirm", With("InviteConfirm", "show_from", show_from));
}
void LogManager::logInviteEnd(const std::string& show_from, const std::string& result,
                              const std::string& fbIds) {
    Send("invite_end", std::move(LogEvent("InviteEnd")
                                     .Set("show_from", show_from)
                                     .Set("invite_result", result)
                                     .Set("fbIds", fbIds)));
}
void LogManager::logInviteReward(const std::string& friend_id, int spin_amount, int reason) {
    Send("invite_reward", std::move(LogEvent("InviteRewardEvent")
                                        .Set("friend_id", friend_id)
                                        .Set("spin_amount", spin_amount)
                                        .Set("reason", reason)));
}
// The show_id comes from TimeUtil here, whereas PetEnterEvent and QuestEnterEvent take theirs from
// ServerTime. Keep the two sources in mind before comparing these values across events.
void LogManager::logNativeShare(const std::string& show_from, int current_native, int current_fb) {
    Send("native_share", std::move(LogEvent("NativeShareEvent")
                                       .Set("show_id", TimeUtil::getTimeStamp())
                                       .Set("show_from", show_from)
                                       .Set("current_native", current_native)
                                       .Set("current_fb", current_fb)));
}
void LogManager::logLikeShow(const std::string& show_from) {
    Send("like_show", With("LikeShow", "show_from", show_from));
}
void LogManager::logLikeClick(const std::string& show_from) {
    Send("like_click", With("LikeClick", "show_from", show_from));
}
// Borrows the record kind LikeShow with show_from fixed to auto_pop, so a parameter added to that
// row concerns both like_show and rate_show. logRateClick does the same with LikeClick, while
// logRateClose has a kind of its own.
void LogManager::logRateShow() {
    Send("rate_show", With("LikeShow", "show_from", "auto_pop"));
}
void LogManager::logRateClick() {
    Send("rate_click", With("LikeClick", "show_from", "auto_pop"));
}
void LogManager::logRateClose(const std::string& close_type) {
    Send("rate_close", With("RateClose", "close_type", close_type));
}
void LogManager::logSettingSwitch(const std::string& switch_name, const std::string& switch_state) {
    Send("setting_switch_click", std::move(LogEvent("SettingSwitchClick")
                                               .Set("switch_name", switch_name)
                                               .Set("switch_state", switch_state)));
}

void LogManager::LogCardPackReward(int card_pack_id) {
    Send("card_pack_complete",
         std::move(LogEvent("CardPackCompleteLog").Set("card_pack_id", card_pack_id)));
}
// The cardId is text in this record but an int in the gift, ask and golden card records, and the
// table says s and i to match.
void LogManager::logCardSend(const std::string& cardId) {
    Send("card_send", With("CardSendEvent", "cardId", cardId));
}
void LogManager::logCardGiftCollect(int cardId, bool isNew) {
    Send("card_gift_collect",
         std::move(LogEvent("CardGiftCollectEvent").Set("cardId", cardId).Set("isNew", isNew)));
}
void LogManager::logCardAsk(int64_t show_id, int cardId) {
    Send("card_ask",
         std::move(LogEvent("CardAskEvent").Set("show_id", show_id).Set("cardId", cardId)));
}
// Carries no parameter but show_id, so the caller has to pass the id it gave to logCardAsk for the
// two events to be joined. Nothing here remembers or checks it.
void LogManager::logCardAskSuccess(int64_t show_id) {
    Send("card_ask_success", std::move(LogEvent("CardAskSuccessEvent").Set("show_id", show_id)));
}
void LogManager::logCardRecycleEnter() {
    Send("card_recycle_enter",
         std::move(LogEvent("CardRecycleEnterEvent").Set("show_id", ServerTime())));
}
void LogManager::logCardRecycleSelectChest(int chest_id, int current_card_stars) {
    Send("card_recycle_select_chest",
         std::move(LogEvent("CardRecycleSelectChestEvent")
                       .Set("chest_id", chest_id)
                       .Set("current_card_stars", current_card_stars)));
}
void LogManager::logCardRecycleSkipCD(int chest_id, int64_t cost_coins) {
    Send("card_recycle_skipcd", std::move(LogEvent("CardRecycleSkipCDEvent")
                                              .Set("chest_id", chest_id)
                                              .Set("cost_coins", cost_coins)));
}
void LogManager::logCardRecycleTrade(int chest_id, bool help_select, bool star_overflow) {
    Send("card_recycle_trade", std::move(LogEvent("CardRecycleTradeEvent")
                                             .Set("chest_id", chest_id)
                                             .Set("help_select", help_select)
                                             .Set("star_overflow", star_overflow)));
}

void LogManager::logPetEnter() {
    Send("pet_enter", std::move(LogEvent("PetEnterEvent").Set("show_id", ServerTime())));
}
// The use_time is read during this call and not passed in, so it is the time of logging; a caller
// that reports a feeding late shifts it.
void LogManager::logPetFeed(int pet_id, const std::string& type, int use_state, int level_up,
                            int pet_food, int pet_level, int pet_xp) {
    Send("pet_feed", std::move(LogEvent("PetFeedEvent")
                                   .Set("pet_id", pet_id)
                                   .Set("use_time", ServerTime())
                                   .Set("type", type)
                                   .Set("use_state", use_state)
                                   .Set("level_up", level_up)
                                   .Set("pet_food", pet_food)
                                   .Set("pet_level", pet_level)
                                   .Set("pet_xp", pet_xp)));
}
void LogManager::logPetSelect(int pet_id, int pet_level) {
    Send("pet_select",
         std::move(LogEvent("PetSelectEvent").Set("pet_id", pet_id).Set("pet_level", pet_level)));
}
// Eight ints in a row mean that swapped arguments compile. The caller supplies both pet_level and
// pet_xp and the later_ pair that follows them; no earlier state is kept here from which either
// could be worked out.
void LogManager::logPetSkill(int pet_id, int current_bet, int skill_gain, int pet_level, int pet_xp,
                             int later_pet_level, int later_pet_xp, int pet_skill_xp) {
    Send("pet_skill", std::move(LogEvent("PetSkillEvent")
                                    .Set("pet_id", pet_id)
                                    .Set("current_bet", current_bet)
                                    .Set("skill_gain", skill_gain)
                                    .Set("pet_level", pet_level)
                                    .Set("pet_xp", pet_xp)
                                    .Set("later_pet_level", later_pet_level)
                                    .Set("later_pet_xp", later_pet_xp)
                                    .Set("pet_skill_xp", pet_skill_xp)));
}
// Despite the method's name, the event sent is equipment_upgrade_show, with the kind
// EquipmentUpgradeShow; equipment_merge belongs to logEquipMerge below. Search by the event text
// when tracing a record back to its code.
void LogManager::logEquipMergeShow(int64_t show_id, const std::string& show_from, int island_id,
                                   int cannon_id, int shovel_id) {
    Send("equipment_upgrade_show", std::move(LogEvent("EquipmentUpgradeShow")
                                                 .Set("show_id", show_id)
                                                 .Set("show_from", show_from)
                                                 .Set("island_id", island_id)
                                                 .Set("cannon_id", cannon_id)
                                                 .Set("shovel_id", shovel_id)));
}
void LogManager::logEquipMerge(int equip_count_former, int equip_id_former, int equip_count_later,
                               int equip_id_later) {
    Send("equipment_merge", std::move(LogEvent("EquipmentMerge")
                                          .Set("equip_count_former", equip_count_former)
                                          .Set("equip_id_former", equip_id_former)
                                          .Set("equip_count_later", equip_count_later)
                                          .Set("equip_id_later", equip_id_later)));
}
void LogManager::logEquipConfirm(const std::string& equip_json) {
    Send("equipment_confirm", With("EquipmentConfirm", "equip_json", equip_json));
}
void LogManager::logEquipUse(int equip_id) {
    Send("equipment_use", std::move(LogEvent("EquipmentUse").Set("equip_id", equip_id)));
}
// The event is speedup_show, while logEquipSpeedup below sends equip_speedup. Both carry show_id
// and equip_id, and the two can be linked only if the caller passes the same show_id to each.
void LogManager::logEquipSpeedupShow(int64_t show_id, int equip_id) {
    Send("speedup_show",
         std::move(LogEvent("SpeedupShow").Set("show_id", show_id).Set("equip_id", equip_id)));
}
void LogManager::logEquipSpeedup(int64_t show_id, int equip_id, const std::string& speed_type,
                                 int gem_count) {
    Send("equip_speedup", std::move(LogEvent("EquipSpeedup")
                                        .Set("show_id", show_id)
                                        .Set("equip_id", equip_id)
                                        .Set("speed_type", speed_type)
                                        .Set("gem_count", gem_count)));
}

void LogManager::logActivityShow(const std::string& activity_name) {
    Send("activity_show", With("ActivityShow", "activity_name", activity_name));
}
void LogManager::logActivityCollect(int collectCount, int section, const std::string& activityName,
                                    int activityId, int collectMax) {
    Send("activity_collect", std::move(LogEvent("ActivityCollectEvent")
                                           .Set("collectCount", collectCount)
                                           .Set("section", section)
                                           .Set("activityName", activityName)
                                           .Set("activityId", activityId)
                                           .Set("collectMax", collectMax)));
}
// Takes the same first five arguments as logActivityCollect, followed by the previous count and
// section. Nothing is remembered here between calls, so the caller has to save the old values
// before overwriting them.
void LogManager::logActivityChange(int collectCount, int section, const std::string& activityName,
                                   int activityId, int collectMax, int oldCount, int oldSection) {
    Send("activity_change", std::move(LogEvent("ActivityChangeEvent")
                                          .Set("collectCount", collectCount)
                                          .Set("section", section)
                                          .Set("activityName", activityName)
                                          .Set("activityId", activityId)
                                          .Set("collectMax", collectMax)
                                          .Set("oldCount", oldCount)
                                          .Set("oldSection", oldSection)));
}
void LogManager::logActivityRank(const std::string& activityName, int activityId, int rank,
                                 int collectCount, int section, const std::string& group) {
    Send("activity_rank", std::move(LogEvent("ActivityRankEvent")
                                        .Set("activityName", activityName)
                                        .Set("activityId", activityId)
                                        .Set("rank", rank)
                                        .Set("collectCount", collectCount)
                                        .Set("section", section)
                                        .Set("group", group)));
}
// In all the pass methods activity_id is the first argument, whatever its place in the row or
// among the Set calls. Here three ints follow one another, so a call written in the order of the
// row would compile with the values mixed up.
void LogManager::logPassReward(int activity_id, int reward_index, int pass_active) {
    Send("pass_reward", std::move(LogEvent("PassRewardEvent")
                                      .Set("activity_id", activity_id)
                                      .Set("reward_index", reward_index)
                                      .Set("pass_active", pass_active)));
}
void LogManager::logPassBonusBank(int activity_id, int bonus_bank_spins) {
    Send("pass_bonus_bank", std::move(LogEvent("PassBonusBank")
                                          .Set("activity_id", activity_id)
                                          .Set("bonus_bank_spins", bonus_bank_spins)));
}
// Turns a text id into a number. An empty text gives 0 without a message, while a malformed one is
// reported in the log and also becomes 0. The event is sent in each case, so a 0 in the record
// does not tell which of these happened.
void LogManager::logPassQuest(int activity_id, const std::string& pass_quest_id) {
    int64_t id = 0;
    if (!pass_quest_id.empty()) {
        const char* end = pass_quest_id.data() + pass_quest_id.size();
        auto [ptr, ec] = std::from_chars(pass_quest_id.data(), end, id);
        // from_chars skips no leading spaces, takes no plus sign, and sets ec when the number does
        // not fit in int64_t. It also stops quietly at the first character that is not a digit, so
        // ptr has to be compared with end: "12" passes, "12a" does not.
        if (ec != std::errc() || ptr != end) {
            Log::Error(kTag, "logPassQuest(): quest id is not a number: " + pass_quest_id);
            // Needed for text such as "12a", where the digits before the stop have already left 12
            // in id.
            id = 0;
        }
    }
    Send("pass_quest",
         std::move(
             LogEvent("PassQuestEvent").Set("pass_quest_id", id).Set("activity_id", activity_id)));
}
void LogManager::logPassPay(int activity_id, int collect_count) {
    Send("pass_pay", std::move(LogEvent("PassPayEvent")
                                   .Set("collect_count", collect_count)
                                   .Set("activity_id", activity_id)));
}
void LogManager::logPassLevelUp(int activity_id, int stage) {
    Send("pass_level_up",
         std::move(
             LogEvent("PassLevelUpEvent").Set("stage", stage).Set("activity_id", activity_id)));
}
// The quest records carry activity_id as text, whereas the pass records above carry it as an int
// under the same key; their rows say s and i accordingly.
void LogManager::logQuestEnter(const std::string& quests_name, const std::string& activity_id) {
    Send("quest_enter", std::move(LogEvent("QuestEnterEvent")
                                      .Set("show_id", ServerTime())
                                      .Set("quests_name", quests_name)
                                      .Set("activity_id", activity_id)));
}
void LogManager::logQuestSpin(const std::string& slot_type, const std::string& result,
                              int result_payout, int64_t bet, int64_t prop_get_number,
                              int quest_index, const std::string& quests_name,
                              const std::string& activity_id) {
    Send("quest_spin", std::move(LogEvent("QuestSpinEvent")
                                     .Set("slot_type", slot_type)
                                     .Set("result", result)
                                     .Set("result_payout", result_payout)
                                     .Set("bet", bet)
                                     .Set("prop_get_number", prop_get_number)
                                     .Set("quest_index", quest_index)
                                     .Set("quests_name", quests_name)
                                     .Set("activity_id", activity_id)));
}
void LogManager::logQuestReward(int quest_index, const std::string& quests_name,
                                const std::string& activity_id) {
    Send("quest_reward", std::move(LogEvent("QuestRewardEvent")
                                       .Set("quest_index", quest_index)
                                       .Set("quests_name", quests_name)
                                       .Set("activity_id", activity_id)));
}
// The guid is also a parameter of the stage, revive and end events below, while show_id is sent
// with the start alone. The caller has to pass the same guid each time for the events of one run
// to be put together again.
void LogManager::logVotStart(int activity_item_id, int64_t guid) {
    Send("vot_start", std::move(LogEvent("VotStartEvent")
                                    .Set("show_id", ServerTime())
                                    .Set("activity_item_id", activity_item_id)
                                    .Set("guid", guid)));
}
void LogManager::logVotStage(int stage_id, const std::string& rewardTypeName, int64_t rewardCount,
                             int rewardItemId, int64_t guid) {
    // The reward is packed into a single text parameter: the name coins, the count 500 and the
    // item id 3 give [coins,500,3]. The name goes in without quotes, so the result looks like a
    // JSON array but does not parse as one when the name is a bare word like that.
    Send("vot_stage", std::move(LogEvent("VotStageEvent")
                                    .Set("stage_id", stage_id)
                                    .Set("stage_reward", "[" + rewardTypeName + "," +
                                                             std::to_string(rewardCount) + "," +
                                                             std::to_string(rewardItemId) + "]")
                                    .Set("guid", guid)));
}
void LogManager::logVotRevive(int stage_id, int64_t revive_cost, int64_t guid) {
    Send("vot_revive", std::move(LogEvent("VotReviveEvent")
                                     .Set("stage_id", stage_id)
                                     .Set("revive_cost", revive_cost)
                                     .Set("guid", guid)));
}
void LogManager::logVotEnd(const std::string& result, int stage_id, int64_t guid) {
    Send("vot_end", std::move(LogEvent("VotEndEvent")
                                  .Set("result", result)
                                  .Set("stage_id", stage_id)
                                  .Set("guid", guid)));
}

}  // namespace tolvaro
