/*
 * Drives the static log calls of LogManager and checks what reaches the analytics service. The
 * fixture makes the service ready in SetUp. A test then calls a log method and reads the sent
 * event names, the parameters of the last event, or the raw calls recorded by name. The base
 * figures come from the fixture's "figures", which a test sets before logging. Start-up itself
 * sends an event and sets custom keys, so checks skip those, count from the end or reset the
 * service first.
 */
#include "core/LogManager.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "core/AnalyticsFixture.h"
#include "core/HttpConstants.h"
#include "engine/Log.h"
#include "profile/PropLog.h"

namespace tolvaro {
namespace {

using testing::AnalyticsTest;
using Names = std::vector<std::string>;

class LogManagerTest : public AnalyticsTest {
  protected:
    void SetUp() override {
        AnalyticsTest::SetUp();
        Ready();
    }
    // Events sent after the start-up's own "firebase_init".
    static Names After() {
        // Needs at least one sent event, because the first one is erased without a check. SetUp
        // provides it by calling Ready().
        Names names = SentNames();
        names.erase(names.begin());
        return names;
    }
};

TEST_F(LogManagerTest, NewbieFunnelKeysAndSpinOrdinals) {
    struct Case {
        int spin;
        const char* event;  // empty: nothing is sent
    };
    // The table pairs the spins that report with neighbours that must stay silent: 18 sends an
    // event while 19 and 20 do not, and 53 is followed by a silent 54. The number after "qk_" is
    // the step in the funnel and not the spin, as spin 21 gives "qk_38".
    const Case cases[] = {{0, ""},
                          {1, "qk_8_spin1"},
                          {2, "qk_9_spin2"},
                          {18, "qk_33_spin18"},
                          {19, ""},
                          {20, ""},
                          {21, "qk_38_spin21_attack1"},
                          {22, ""},
                          {27, "qk_39_spin27_spins"},
                          {36, "qk_40_spin36_raid1"},
                          {41, "qk_41_spin41_attack2"},
                          {48, "qk_42_spin48_attack3"},
                          {53, "qk_43_spin53_raid2"},
                          {54, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spin);
        // Events pile up over the loop, so each case compares the count before and after its own
        // call.
        const size_t before = Sent().size();
        LogManager::LogNewbieSpin(c.spin);
        if (*c.event == 0) {
            EXPECT_EQ(Sent().size(), before);
            continue;
        }
        ASSERT_EQ(Sent().size(), before + 1);
        EXPECT_EQ(SentNames().back(), c.event);
        EXPECT_EQ(LastParams().at("param"), "");
    }

    // Keys with an empty event name must send nothing. "merge3" and "pet_enter" are such keys,
    // while "lv3" becomes "qk_44_lv3".
    const std::pair<const char*, const char*> keys[] = {{"text_begin", "qk_3_text_begin"},
                                                        {"swipe_build", "qk_35_swipe_build"},
                                                        {"lv3", "qk_44_lv3"},
                                                        {"merge3", ""},
                                                        {"pet_enter", ""}};
    for (const auto& [key, event] : keys) {
        const size_t before = Sent().size();
        LogManager::LogNewbie(key, "attack:2,raid:1");
        EXPECT_EQ(Sent().size(), before + (*event ? 1 : 0)) << key;
        if (*event) {
            EXPECT_EQ(SentNames().back(), event);
        }
    }
    // Pins the size of the whole funnel table, so adding or dropping a step has to be reflected
    // here too.
    EXPECT_EQ(LogManager::Instance().initBeginnerLogDic().size(), 42u);
}

TEST_F(LogManagerTest, SpinGainsAboveTheThresholdAlsoWarn) {
    struct Case {
        ItemType type;
        int64_t count;
        bool warns;
    };
    // The cases sit on both sides of the limit: 5000 spins are still quiet and 5001 warn. Coins
    // have no warning at 100000, so the spin limit is not applied to them.
    for (Case c : {Case{ItemType::Spins, 5000, false}, Case{ItemType::Spins, 5001, true},
                   Case{ItemType::Coin, 100000, false}}) {
        SCOPED_TRACE(c.count);
        // Clears the start-up event and the previous case, which lets the list of sent names be
        // compared as a whole.
        sdk::AnalyticsService::Instance().Reset();
        LogPropGet(c.type, c.count, "slot_spin");
        const Names expected = c.warns ? Names{"prop_get", "ItemGetWarning"} : Names{"prop_get"};
        EXPECT_EQ(SentNames(), expected);
        const auto sent = Sent();
        ASSERT_FALSE(sent.empty());
        // The gain is sent before its warning, so the first event is "prop_get" in both outcomes.
        const auto& get = sent.front().args.at("params").as_object();
        EXPECT_EQ(get.at("prop_type"), c.type == ItemType::Spins ? "spin" : "coin");
        EXPECT_EQ(get.at("prop_number").as_int64(), c.count);
        const auto lines = Calls("Log");
        if (c.warns) {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(
                lines[0].find("ItemGetWarning:item_type:Spins,count:5001,get_scene:slot_spin"),
                std::string::npos);
            // The warning leaves a log line but no custom keys, unlike a download error.
            EXPECT_TRUE(Calls("SetCustomKey").empty());
        } else {
            EXPECT_TRUE(lines.empty());
        }
    }
}

TEST_F(LogManagerTest, LogSwitchesAreRememberedOnlyOnceFound) {
    LogManager& log = LogManager::Instance();
    // A switch found in the table is cached by its first lookup. "logBuild" is read as 1 here, so
    // the later table with 0 no longer changes the answer.
    log.setLogSwitches({{"logBuild", 1}, {"logOff", 0}});
    EXPECT_TRUE(log.getLogSwitch("logBuild"));
    log.setLogSwitches({{"logBuild", 0}, {"logOff", 0}});
    EXPECT_TRUE(log.getLogSwitch("logBuild"));  // cached
    EXPECT_FALSE(log.getLogSwitch("logOff"));
    EXPECT_FALSE(log.getLogSwitch("logCoin"));
    // "logCoin" was looked up above while it was absent. Had that miss been cached as off, this
    // table could not turn it on.
    log.setLogSwitches({{"logCoin", 1}});
    EXPECT_TRUE(log.getLogSwitch("logCoin"));  // absent was not remembered
}

TEST_F(LogManagerTest, ALogSwitchIsOnOnlyAsOne) {
    LogManager& log = LogManager::Instance();
    // The value may come in several JSON types, but it has to amount to one: 1, 1.0, true and "1"
    // are on. The number 2, the word "yes", null and an array holding 1 are off, so being non-zero
    // or non-empty is not enough.
    log.setLogSwitches({{"int", 1},
                        {"double", 1.0},
                        {"bool", true},
                        {"text", "1"},
                        {"two", 2},
                        {"word", "yes"},
                        {"none", nullptr},
                        {"list", boost::json::array{1}}});
    for (const char* on : {"int", "double", "bool", "text"})
        EXPECT_TRUE(log.getLogSwitch(on)) << on;
    for (const char* off : {"two", "word", "none", "list"})
        EXPECT_FALSE(log.getLogSwitch(off)) << off;
}

// A download error names its file by the path under the content server; any other address is
// kept whole.
TEST_F(LogManagerTest, DownloadErrorsNameTheFileUnderTheContentServer) {
    LogManager::logDownloadError("timed out", HttpConstants::ResServerUrlBase() + "Island/a.bdl");
    LogManager::logDownloadError("refused", "https://elsewhere.example/b.bdl");
    const auto keys = Calls("SetCustomKey");  // after the start-up's own
    ASSERT_GE(keys.size(), 2u);
    // Start-up has set keys of its own, so the two errors are found from the end: the first is
    // next to last and the second is last.
    const std::string& first = keys[keys.size() - 2];
    EXPECT_NE(first.find("\"value\":\"Island/a.bdl\""), std::string::npos) << first;
    EXPECT_NE(keys.back().find("\"value\":\"https://elsewhere.example/b.bdl\""), std::string::npos)
        << keys.back();
}

TEST_F(LogManagerTest, RecordsCarryTheBaseFiguresAndTheirOwnKinds) {
    // The coin figure exceeds 32 bits, so a narrowed base value would fail the comparison below.
    figures = LogManager::Services::Figures{3, 5'000'000'000, 42, 7};
    LogManager::logMapShow("");
    LogManager::logCreateUser();
    const boost::json::object base{
        {"islandId", 3}, {"coins", 5'000'000'000}, {"spins", 42}, {"gems", 7}};
    // "create_user" adds nothing of its own, so its parameters equal the base object exactly. An
    // extra or missing key would fail here.
    EXPECT_EQ(LastParams(), base);
    LogManager::logCardSend("[1,2]");
    // The same key has a different kind on each record: "cardId" is a text when cards are sent and
    // a number when one is asked for.
    EXPECT_TRUE(LastParams().at("cardId").is_string());
    LogManager::logCardAsk(11, 9);
    EXPECT_EQ(LastParams().at("cardId").as_int64(), 9);
    LogManager::LogCardChest(4, {});
    // An empty card list drops the parameter altogether, while {1, 2, 3} is joined with commas.
    EXPECT_FALSE(LastParams().contains("card_id_arr_str"));
    LogManager::LogCardChest(4, {1, 2, 3});
    EXPECT_EQ(LastParams().at("card_id_arr_str"), "1,2,3");
    LogManager::logReloginError("dev", "", "a", "b");
    // On this record an empty text is sent as "null", whereas the order record below keeps its
    // empty texts.
    EXPECT_EQ(LastParams().at("appleId"), "null");
    LogManager::logAppStart("Normal", 1.2345);
    // Seconds become whole milliseconds: 1.2345 gives 1234.5, and the half is not rounded up.
    EXPECT_EQ(LastParams().at("cost_time").as_int64(), 1234);
    EXPECT_EQ(LastParams().at("app_version").as_int64(), 50);
    LogManager::logVotStage(2, "Coin", 1000, 0, 77);
    EXPECT_EQ(LastParams().at("stage_reward"), "[Coin,1000,0]");
    EXPECT_EQ(After(), (Names{"map_show", "create_user", "card_send", "card_ask", "card_chest_get",
                              "card_chest_get", "relogin_error", "app_start", "vot_stage"}));
}

TEST_F(LogManagerTest, OrderPayDetailsOnlyOnSuccess) {
    LogManager::logOrderPay("failure", "o1", "item", 4.99, "declined", 0, "store", "p", "");
    // On failure these keys are absent, not empty. On success they are present even when there is
    // nothing to put in them.
    for (const char* key : {"collect_info", "tournament_info", "order_scene", "order_param"})
        EXPECT_FALSE(LastParams().contains(key)) << key;
    EXPECT_EQ(LastParams().at("fail_reason"), "declined");
    LogManager::logOrderPay("success", "o2", "item", 4.99, "", 0, "store", "p", "");
    EXPECT_EQ(LastParams().at("collect_info"), "");
    EXPECT_EQ(LastParams().at("tournament_info"), "");
    EXPECT_EQ(LastParams().at("order_scene"), "store");
    EXPECT_DOUBLE_EQ(LastParams().at("order_amount").as_double(), 4.99);
}

TEST_F(LogManagerTest, QuestIdsThatAreNoNumberCountAsZeroAndSayWhy) {
    // The whole text must be a number, so "7a" counts as 0 and not as 7. An empty text is also 0
    // but is taken as no id, so it logs no error.
    const std::pair<const char*, int64_t> cases[] = {{"12", 12}, {"", 0}, {"7a", 0}, {"x", 0}};
    for (const auto& [text, id] : cases) {
        Log::ResetErrorCount();
        LogManager::logPassQuest(5, text);
        EXPECT_EQ(LastParams().at("pass_quest_id").as_int64(), id) << text;
        EXPECT_EQ(Log::ErrorCount(), (id == 0 && *text) ? 1 : 0) << text;
    }
}

TEST_F(LogManagerTest, BeginnerEventsOnlyOnTheFirstIsland) {
    figures = LogManager::Services::Figures{2, 0, 0, 0};
    LogManager::LogBeginner("slot", "enter");
    // Only the figure changes between the two calls, which shows that the island is read anew at
    // each call. The "slot" event on island 2 is dropped, not held back for later.
    figures->islandId = 1;
    LogManager::LogBeginner("attack", "enter");
    EXPECT_EQ(After(), Names{"beginner"});
    EXPECT_EQ(LastParams().at("event_name"), "attack");
}

}  // namespace
}  // namespace tolvaro
