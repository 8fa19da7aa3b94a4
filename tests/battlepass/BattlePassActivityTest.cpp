/*
 * Tests the battle pass's own rules without its screens: stages and bank spins worked out from
 * badges, the time left, refusal of bad configurations, quest progress, claims and bundle paths.
 * Most tests open a pass from a record and a configuration, feed it new records, spins or bus
 * events, and read its getters. A new record replaces the state held so far, and what the pass
 * reports depends on how that record differs from the one before.
 */
#include "battlepass/BattlePassActivity.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <utility>

#include "app/EventGameWiring.h"
#include "battlepass/BattlePassTestSupport.h"
#include "core/EventManager.h"
#include "events/ItemEventArt.h"
#include "model/HSpinResult.h"
#include "model/ShareRecordParam.h"
#include "support/HeldAnalytics.h"

namespace tolvaro {
namespace {

using testing::OpenPass;
using testing::PassConfig;
using testing::PassRecord;

class BattlePassActivityTest : public testing::PassTest {
  protected:
    // Counts the held analytics events of one name. The count runs over the whole test, so later
    // expectations include the earlier reports.
    static size_t Held(const std::string& name) {
        size_t n = 0;
        for (const std::string& e : testing::HeldAnalyticsNames())
            n += e == name;
        return n;
    }
};

// The thresholds are 0, 10 and 30, with a bank stage for every 20 badges beyond. 29 badges are 19
// into the stage that began at 10. At 50, the first bank stage's 20 are used up, so stage 4 begins
// at 0.
TEST_F(BattlePassActivityTest, StagesProgressAndMaximaFollowTheThresholds) {
    BattlePassActivity& pass = OpenPass(PassRecord(0));
    struct Case {
        int32_t badges, stage, count, max;
    } cases[] = {
        {0, 1, 0, 10},
        {9, 1, 9, 10},
        {10, 2, 0, 20},
        {29, 2, 19, 20},
        {30, 3, 20, 20},  // the last threshold: the first bank stage with a full
                          // bar
        {31, 3, 1, 20},
        {50, 4, 0, 20},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pass.getStage(c.badges), c.stage) << c.badges;
        EXPECT_EQ(pass.getCollectCount(c.badges), c.count) << c.badges;
        EXPECT_EQ(pass.getCollectMax(c.badges), c.max) << c.badges;
    }
    EXPECT_EQ(pass.getMaxStage(), 2);
    EXPECT_EQ(pass.getCollectMaxByStage(0), 0);
    EXPECT_EQ(pass.getCollectMaxByStage(2), 20);
    // Stages past the thresholds take the bank unit as their maximum.
    EXPECT_EQ(pass.getCollectMaxByStage(5), 20);
    // 50 badges are 20 past the last threshold, which is one full unit and so 50 spins; at exactly
    // 30 no unit is full.
    EXPECT_EQ(pass.getBonusSpin(50), 50);
    EXPECT_EQ(pass.getBonusSpin(30), 0);
    // 130 badges past the last threshold: 6 units of 50 spins, capped at 120.
    EXPECT_EQ(pass.getBonusSpin(160), 120);
    // Badges beyond the last threshold: 45 - 30 = 15.
    EXPECT_EQ(pass.getExtraCollectCount(45), 15);
}

// Times are in milliseconds. 90061000 is 1 day, 1 hour, 1 minute and 1 second, and from a day
// upward the minutes and seconds are dropped. 3725000 is 1 hour, 2 minutes and 5 seconds. Zero and
// negative times read the same.
TEST_F(BattlePassActivityTest, TimeLeftReadsDaysAndHoursOrAClock) {
    const int64_t now = LoginManager::Instance().getServerTime();
    struct Case {
        int64_t left;
        const char* text;
    } cases[] = {{90061000, "1d 1h"}, {3725000, "01:02:05"}, {0, "Finished"}, {-5000, "Finished"}};
    for (const Case& c : cases) {
        ActivityData record = PassRecord(0);
        record.endTime = now + c.left;
        // The end time is put into both the record and the configuration so that the two agree.
        BattlePassActivity& pass = OpenPass(record, [&] {
            boost::json::object config = PassConfig();
            config["endTime"] = now + c.left;
            return config;
        }());
        EXPECT_EQ(pass.getLeftTimeInStr(), c.text) << c.left;
    }
}

// The cases are a bank unit of zero, a negative unit, no thresholds, a repeated threshold and
// falling ones. For each, every getter asked returns 0 even with 45 badges, so neither the unit
// nor a stage's width of zero is divided by.
TEST_F(BattlePassActivityTest, BadConfigurationsAreRefusedAndDivideNothing) {
    struct Case {
        std::vector<int> counts;
        int unit;
    } cases[] = {{{0, 10, 30}, 0}, {{0, 10, 30}, -4}, {{}, 20}, {{0, 10, 10}, 20}, {{10, 5}, 20}};
    for (const Case& c : cases) {
        BattlePassActivity& pass = OpenPass(PassRecord(45), PassConfig(c.counts, c.unit));
        EXPECT_FALSE(pass.isConfigValid());
        EXPECT_EQ(pass.getStage(45), 0);
        EXPECT_EQ(pass.getCollectCount(45), 0);
        EXPECT_EQ(pass.getCollectMax(45), 0);
        EXPECT_EQ(pass.getBonusSpin(45), 0);
        EXPECT_EQ(pass.getExtraCollectCount(45), 0);
        Node& parent = Node::Create("Parent");
        EXPECT_EQ(pass.createEntrance(parent), nullptr) << "a refused pass shows no icon";
        Node::Destroy(parent);
    }
    // The default configuration passes, which shows that the refusals come from the values above.
    EXPECT_TRUE(OpenPass(PassRecord(0)).isConfigValid());
}

// Spins of 5 and 3 add up to 8 on quest 1. That is only progress inside the quest: its payment
// count and the badges stay at 0, since those come with the server's records.
TEST_F(BattlePassActivityTest, ASpinAddsItsBetToEverySpendSpinsQuestOnly) {
    BattlePassActivity& pass = OpenPass(PassRecord(0));
    pass.updateCostSpinTask(5);
    pass.updateCostSpinTask(3);
    EXPECT_EQ(pass.getQuestItemSubTaskValue(1), 8);
    EXPECT_EQ(pass.getQuestItemCurrentCount(1), 0);
    EXPECT_EQ(pass.getQuestItemSubTaskValue(2), 0);
    EXPECT_EQ(pass.getTotalCollectCount(), 0) << "no badges from the client";
}

// The slot and the shares raise what the pass counts; only the pass that runs takes it, also
// one made after a restart emptied the bus.
TEST_F(BattlePassActivityTest, TheRunningPassTakesTheSpinCostsAndShareRecordsRaisedBelowIt) {
    // Both helpers fetch the bus anew on each call, so they reach the new one after the restart
    // below released the old.
    auto spin = [](int32_t bet) {
        SpinCostEventParam cost;
        cost.bet = bet;
        EventManager::Instance().TriggerEvent(EventManager::Keys::OnSpinCost, &cost);
    };
    auto share = [](ActivityData record) {
        ShareRecordParam shared;
        shared.record = std::move(record);
        EventManager::Instance().TriggerEvent(EventManager::Keys::OnShareRecord, &shared);
    };
    for (const bool restarted : {false, true}) {
        SCOPED_TRACE(restarted ? "after a restart" : "from the start");
        // Releasing the bus drops its listeners, so the second round passes only if a pass opened
        // afterwards is connected again.
        if (restarted) {
            ActivityManager::Release();
            EventManager::Release();
        }
        BattlePassActivity& pass = OpenPass(PassRecord(0));
        spin(5);
        spin(3);
        EXPECT_EQ(pass.getQuestItemSubTaskValue(1), 8);
        share(PassRecord(4));
        EXPECT_EQ(pass.getTotalCollectCount(), 4);
        ActivityData other = PassRecord(9);
        other.activityId = 99;  // no such event: the running pass takes it
        share(other);
        EXPECT_EQ(pass.getTotalCollectCount(), 9);

        spin(2);
        // The 8 spins counted earlier are gone: a shared record starts the local sum again, so the
        // value is 2 and not 10.
        EXPECT_EQ(pass.getQuestItemSubTaskValue(1), 2) << "counted from the latest record";
        // Closing the event ends its counting but not the object, whose getters are still read
        // below.
        testing::CloseEvent(23);
        spin(7);
        EXPECT_EQ(pass.getQuestItemSubTaskValue(1), 2) << "a closed pass counts no spins";
    }
}

// Going from 5 to 8 badges stays in stage 1, so there is no red dot and no level report, though
// the quest's first payment is reported. Going to 12 crosses the threshold at 10 and brings both.
TEST_F(BattlePassActivityTest, ANewRecordReportsStageRisesAndQuestPayments) {
    BattlePassActivity& pass = OpenPass(PassRecord(5));
    int redDots = 0;
    ScopedConnection dot = EventManager::Instance().AddListener(
        EventManager::Keys::RefreshBattlePassRedDot, [&](IEventParam*) { ++redDots; });
    ActivityData same = PassRecord(8);
    same.passQuestInfoMap = boost::json::object{{"2", {{"claimedCount", 1}}}};
    pass.updateActivityData(same);
    EXPECT_EQ(redDots, 0);
    EXPECT_EQ(Held("pass_level_up"), 0u);
    EXPECT_EQ(Held("pass_quest"), 1u);
    // The change is measured against the record before: 8 - 5 = 3.
    EXPECT_EQ(pass.getChangedValue(), 3);
    EXPECT_EQ(pass.getLastTotalCollectCount(), 5);

    ActivityData higher = PassRecord(12);
    higher.passQuestInfoMap = boost::json::object{{"2", {{"claimedCount", 3}}}};
    pass.updateActivityData(higher);
    EXPECT_EQ(redDots, 1);
    EXPECT_EQ(Held("pass_level_up"), 1u);
    EXPECT_EQ(Held("pass_quest"), 2u) << "1 -> 3 in one record is one report";
    EXPECT_EQ(pass.getLastStage(), 1);
    EXPECT_EQ(pass.getCurStage(), 2);
}

// 12 badges open the rewards at indexes 0 and 1. The dot shows while an opened reward the player
// may take is unclaimed, so owning the pass brings it back until the premium pair is claimed too.
TEST_F(BattlePassActivityTest, TheRedDotAndTheBankFollowClaimsAndThePass) {
    ActivityData record = PassRecord(12);
    record.claimedFreeRewardIndexes = std::vector<int32_t>{0, 1};
    BattlePassActivity& pass = OpenPass(record);
    EXPECT_FALSE(pass.showRedDot()) << "both opened free rewards claimed, no pass";
    record.passActive = 1;
    pass.updateActivityData(record);
    EXPECT_TRUE(pass.showRedDot()) << "premium rewards wait";
    record.claimedPassRewardIndexes = std::vector<int32_t>{0, 1};
    pass.updateActivityData(record);
    EXPECT_FALSE(pass.showRedDot());

    // The bank pays only when it holds spins, the event has closed and passActive is exactly 1.
    // The steps below change one condition at a time to show that each counts.
    record.bonusBankSpins = 50;
    pass.updateActivityData(record);
    EXPECT_FALSE(pass.canCollectBonusSpin()) << "open";
    record.isOpen = false;
    record.passActive = 2;
    pass.updateActivityData(record);
    EXPECT_FALSE(pass.canCollectBonusSpin()) << "passActive 2";
    record.passActive = 1;
    pass.updateActivityData(record);
    EXPECT_TRUE(pass.canCollectBonusSpin());
    // The two lookups split on whether the pass is open: a closed one with a bank to collect is
    // found by the first and not by the second.
    EXPECT_EQ(BattlePassActivity::getSafeBoxRewardActivity(), &pass);
    EXPECT_EQ(BattlePassActivity::getBattlePassActivity(), nullptr) << "closed";
}

// The first argument is the spins spent, the second the payments made. Once paid, a spin quest
// shows its full target, so 40 spent with one payment reads 1000. Other quests count payments up
// to maxCount.
TEST_F(BattlePassActivityTest, QuestProgressShowsPaymentsOrSpinsSpent) {
    BattlePassQuest spins = BattlePassQuest::parse(
        boost::json::parse(R"({"passQuestId":1,"passQuestType":4,"passQuestTarget":1000})"));
    BattlePassQuest attack = BattlePassQuest::parse(
        boost::json::parse(R"({"passQuestId":2,"passQuestType":0,"maxCount":5})"));
    EXPECT_EQ(spins.progressValue(350, 0), 350);
    EXPECT_EQ(spins.progressValue(40, 1), 1000);
    EXPECT_EQ(spins.progressTarget(), 1000);
    EXPECT_EQ(attack.progressValue(0, 2), 2);
    EXPECT_EQ(attack.progressTarget(), 5);
    BattlePassQuest unknown = BattlePassQuest::parse(boost::json::parse(R"({"passQuestType":9})"));
    EXPECT_EQ(unknown.getQuestDes(), "");
    // JSON that is not an object gives a quest with default values instead of an error.
    EXPECT_EQ(BattlePassQuest::parse(boost::json::parse("[1]")).passQuestId, 0);
}

// Item type 9 names a box bundle by its id. Type 18 leads through the item configuration to a
// banner name, which becomes part of a file path and is therefore checked first. A refused name
// drops only its own entry.
TEST_F(BattlePassActivityTest, BundleMapsSkipNamesThatCannotBePaths) {
    boost::json::object config = PassConfig();
    config["freeRewards"] = boost::json::array{
        boost::json::array{{{"itemType", 9}, {"itemId", 7}, {"itemCount", 1}}},
        boost::json::array{{{"itemType", 18}, {"itemId", 501}, {"itemCount", 1}}},
        boost::json::array{{{"itemType", 18}, {"itemId", 502}, {"itemCount", 1}}}};
    boost::json::object itemConfig{
        {"501",
         {{"activityId", 501}, {"activityName", "lucky_spin"}, {"bannerName", "Lucky_Spin"}}},
        {"502", {{"activityId", 502}, {"activityName", "x"}, {"bannerName", "../../etc"}}}};
    // The item configuration must be loaded before the paths are asked for, as the rewards hold
    // only the ids 501 and 502.
    ActivityManager::Instance().init({}, {}, itemConfig, false);
    BattlePassActivity& pass = OpenPass(PassRecord(0), config);
    EXPECT_EQ(pass.getBoxItemPaths(), (std::vector<std::string>{"Box/box_7.bdl"}));
    const std::vector<std::string> extra = pass.getItemToActivityPaths().value();
    ASSERT_EQ(extra.size(), 1u) << "the banner that climbs out of the folder is left out";
    EXPECT_EQ(extra[0], ItemEventBundlePath("Lucky_Spin"));
}

}  // namespace
}  // namespace tolvaro
