/*
 * Checks how the viking event turns its config and the player's record into quests, offers, bets
 * and timers. Most tests build the event through Viking() and read it back, while the ones about
 * restarts release the ActivityManager so that the next call makes a new object. Stored bets, the
 * server's time and the win rate table live outside the event, so the tests set or drop them
 * explicitly. The last test covers the parsing of a single quest without an event.
 */
#include "viking/VikingQuestActivity.h"

#include <gtest/gtest.h>

#include "core/LocalStorage.h"
#include "net/LoginManager.h"
#include "support/TempDataDir.h"
#include "viking/VikingIntroduceController.h"
#include "viking/VikingTestSupport.h"

namespace tolvaro {
namespace {

using testing::VikingConfig;
using testing::VikingRecord;

class VikingQuestActivityTest : public testing::VikingTest {};

TEST_F(VikingQuestActivityTest, ReadsItsQuestsOffersGiftAndTemplates) {
    VikingQuestActivity& event = Viking();
    ASSERT_EQ(event.getQuestItemList().size(), 10u);
    const QuestItem& q = event.getQuestItemList()[3];
    EXPECT_EQ(q.index, 3);
    EXPECT_EQ(q.questType, QuestType::SPIN_TIMES);
    EXPECT_EQ(q.questParam, 2);
    EXPECT_EQ(q.betList, (std::vector<int64_t>{1000, 5000, 10000}));
    ASSERT_EQ(q.rewardList.size(), 2u);
    ASSERT_EQ(event.getProducts().size(), 3u);
    for (const auto& p : event.getProducts())
        EXPECT_EQ(p->productType, Product::SubStoreType::PirateQuest);
    ASSERT_EQ(event.getStarUpItems().size(), 1u);
    EXPECT_EQ(event.getRaidProtectDuration(), 60000);
    EXPECT_EQ(event.getPayTableTemplate(), "Activity/viking_quest/PayTablePopup");
    EXPECT_EQ(event.getBigWinTemplate(), "Activity/viking_quest/BigWinTip");
    EXPECT_EQ(event.getRewardListTemplate(), "Activity/viking_quest/VikingRewardListPop");
    EXPECT_TRUE(event.showRedDot());
}

TEST_F(VikingQuestActivityTest, KeepsNoMoreOffersThanTheStoreShowsAndFewerQuestsAsTheyCome) {
    // The config offers four quests and five products: the products are cut to kShownProducts,
    // while the quests are taken as they come.
    VikingQuestActivity& event = Viking(VikingRecord(), VikingConfig(4, 5));
    EXPECT_EQ(event.getProducts().size(), VikingQuestActivity::kShownProducts);
    EXPECT_EQ(event.getQuestItemList().size(), 4u);
    json::object noStore = VikingConfig(1, 0);
    // Here the whole store entry is gone, not just its products, and the event still has to build
    // with an empty list.
    noStore.erase("questStore");
    EXPECT_TRUE(Viking(VikingRecord(), noStore).getProducts().empty());
}

TEST_F(VikingQuestActivityTest, ACompletedChainKeepsShowingItsLastQuest) {
    // With five quests the record's index 5 is one past the last, so the event falls back to quest
    // 4. Its bet ladder stays usable, and isChainDone tells this state apart from a quest still
    // running.
    VikingQuestActivity& event = Viking(VikingRecord(5), VikingConfig(5));
    ASSERT_NE(event.getCurrentQuestItem(), nullptr);
    EXPECT_EQ(event.getCurrentQuestItem()->index, 4);
    ASSERT_NE(event.getBetList(), nullptr);
    EXPECT_EQ(event.getBetList()->front(), 1000);
    EXPECT_TRUE(event.isChainDone());
}

TEST_F(VikingQuestActivityTest, WithoutARecordThereIsNoQuestNorLadder) {
    json::object config = testing::EventConfig(testing::kVikingId, 21, "viking_quest");
    for (const auto& [k, v] : VikingConfig())
        config[k] = v;
    // The event is created from its config alone, without the record that Viking() supplies.
    // Callers therefore have to expect null for the quest and the ladder, and 0 for the bet and
    // the protection time.
    ActivityManager::Instance().createOneActivity(config);
    auto* event = VikingQuestActivity::getVikingQuestActivity(testing::kVikingId);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->getCurrentQuestItem(), nullptr);
    EXPECT_EQ(event->getBetList(), nullptr);
    EXPECT_EQ(event->getCurrentBet(), 0);
    EXPECT_EQ(event->getRaidProtectTime(), 0);
}

TEST(VikingQuestGiftBoxes, EachQuestHasItsBoxAndOthersTheFirst) {
    const struct {
        int32_t index, box;
    } cases[] = {{3, 2}, {10, 1}, {-1, 1}, {0, 1}, {9, 10}, {1, 4}};
    // The boxes follow a table and not a formula: index 1 gives box 4 and index 3 gives box 2. An
    // index below 0 or past 9 falls back to box 1.
    for (const auto& c : cases)
        EXPECT_EQ(VikingQuestActivity::getGiftBoxId(c.index), c.box) << c.index;
}

TEST_F(VikingQuestActivityTest, RaidProtectionCountsDownWholeSecondsToZero) {
    ActivityData record = VikingRecord();
    record.lastSpinTime = 1000000;
    VikingQuestActivity& event = Viking(record);
    // Protection lasts 60,000 ms from the last spin at 1,000,000, so it ends at 1,060,000. At
    // 1,030,500 there are 29,500 ms left, which count as 29 whole seconds, and at 1,059,999 the
    // last millisecond counts as 0. Past the end the result stays at 0 and does not turn negative.
    const struct {
        int64_t now, seconds;
    } cases[] = {{1030500, 29}, {1070000, 0}, {1000000, 60}, {1059999, 0}};
    for (const auto& c : cases) {
        LoginManager::Instance().updateServerTime(c.now);
        EXPECT_EQ(event.getRaidProtectTime(), c.seconds) << c.now;
    }
}

TEST_F(VikingQuestActivityTest, TheInstanceIsTheRunsGuidElseTheEventId) {
    ActivityData record = VikingRecord();
    EXPECT_EQ(Viking(record).getInstanceId(), "9103");
    record.guid = 77;
    EXPECT_EQ(Viking(record).getInstanceId(), "77");
}

TEST_F(VikingQuestActivityTest, TheChosenBetIsStoredAndRestoredOnRelogin) {
    Viking().setCurrentBet(5000);
    EXPECT_EQ(
        LocalStorage::GetString(VikingQuestActivity::kBetKey, {}, LocalStorage::Scope::Player),
        "5000");
    // A restart makes a new event object: the ladder's first bet until the relogin restores it.
    ActivityManager::Release();
    VikingQuestActivity& fresh = Viking();
    EXPECT_EQ(fresh.getCurrentBet(), 1000);
    fresh.handleReLogin();
    EXPECT_EQ(fresh.getCurrentBet(), 5000);
}

TEST_F(VikingQuestActivityTest, AStoredBetThatIsNotAPositiveNumberIsIgnored) {
    // The whole text has to be a number, so a trailing letter or a leading space is enough to
    // refuse it. Values that do parse but are 0 or below are refused as well, and the ladder's
    // first bet stays.
    for (const char* stored : {"", "abc", "-5", "0", "12x", " 7"}) {
        ActivityManager::Release();
        LocalStorage::SetString(VikingQuestActivity::kBetKey, stored, LocalStorage::Scope::Player);
        VikingQuestActivity& event = Viking();
        event.handleReLogin();
        EXPECT_EQ(event.getCurrentBet(), 1000) << '"' << stored << '"';
    }
}

TEST_F(VikingQuestActivityTest, AMissingWinRateTableIsLookedUpAgainLater) {
    VikingQuestActivity& event = Viking();
    // Dropping the loaded tables makes the event look the table up afresh. It may or may not be
    // present where the test runs, so the file is written only after a miss.
    TableManager::ReleaseForTests();
    const auto* first = event.getTurnTableMultipleList();
    if (first == nullptr) {
        // Absent now: written later, it is found on the next use.
        ResUtil::SaveFile(
            std::filesystem::path(ResUtil::PersistDataPath()) / "Config" / "quest_bonus_wheel.json",
            R"({"winRates":[50,100,150,200,300,500,1000,2000]})");
        TableManager::ReleaseForTests();
    }
    // The same event object is asked again, so it must not have held on to the earlier null.
    const auto* rates = event.getTurnTableMultipleList();
    ASSERT_NE(rates, nullptr);
    EXPECT_FALSE(rates->empty());
}

TEST_F(VikingQuestActivityTest, TheFirstTouchOfTheIconIntroducesTheEvent) {
    VikingQuestActivity& event = Viking();
    EXPECT_FALSE(event.hasPopIntroduce);
    event.onEntranceClicked();
    EXPECT_TRUE(event.hasPopIntroduce);
    EXPECT_NE(UIManager::Instance().FindUI<VikingIntroduceController>(), nullptr);
}

TEST(VikingQuestItem, ParsesOrGivesNone) {
    EXPECT_FALSE(QuestItem::Parse(nullptr).has_value());
    const json::value null;
    EXPECT_FALSE(QuestItem::Parse(&null).has_value());
    const json::value text = "quest";
    EXPECT_FALSE(QuestItem::Parse(&text).has_value());
    // The quest's target is beyond the range of 32 bits and has to arrive whole. In the bet list
    // the text entry is skipped without spoiling the others, and 2.0 is taken as the integer 2,
    // which leaves 100 and 2.
    const json::value q = boost::json::parse(
        R"({"index":2,"questType":1,"questParam":5000000000,"betList":[100,"x",2.0],"reward":[]})");
    const auto item = QuestItem::Parse(&q);
    ASSERT_TRUE(item.has_value());
    EXPECT_EQ(item->questType, QuestType::WIN_COINS);
    EXPECT_EQ(item->questParam, 5000000000);
    EXPECT_EQ(item->betList, (std::vector<int64_t>{100, 2}));
}

}  // namespace
}  // namespace tolvaro
