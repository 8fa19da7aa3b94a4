/*
 * Checks the collect event's own arithmetic and the popups it opens, without a slot or its bar. A
 * test builds a section list and a server record, opens them as event 1 and reads the resulting
 * CollectActivity back. Much of it turns on two section indexes: the server's, which arrives in
 * the record, and the client's, which moves on when a reward is shown. Popups live in the shared
 * UIManager and answer only as time advances, so tests advance the clock after closing one.
 */
#include "events/CollectActivity.h"

#include <gtest/gtest.h>

#include "events/ActivityFactory.h"
#include "events/ActivityType.h"
#include "events/CollectActivityRewardController.h"
#include "events/EventTestSupport.h"
#include "events/RewardsBoomTipController.h"
#include "profile/ProfileTestSupport.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

using testing::OpenEvent;

// A collect event of a logged-in player (server time kNow) whose sections need 10, 20 and 30
// symbols and pay 100, 200 and 300 coins.
class CollectActivityTest : public testing::PlayerTest {
  protected:
    // Has to equal the server time the player logs in with, because boom windows are written
    // relative to it: one that ends at kNow + 60'000 has a minute left, one that ends at kNow - 1
    // is already over.
    static constexpr int64_t kNow = 1767225600000;

    void SetUp() override {
        PlayerTest::SetUp();
        StartPlayer(1);
    }
    // The pay follows the position, not the need: 100 coins for the first section and 100 more for
    // each later one, so a coin count tells which section an item came from.
    static json::object Sections(std::initializer_list<int> needs) {
        json::array list;
        int coins = 100;
        for (int need : needs) {
            list.push_back(json::object{{"collectCount", need},
                                        {"item", {{"itemType", 0}, {"itemCount", coins}}}});
            coins += 100;
        }
        return {{"collectSymbolId", 200},
                {"collectReward", {{"rewardsData", list}}},
                {"collectPayout", {{"slot1Symbol", 5}}}};
    }
    // `max` is the need of the record's current section. It is not derived from Sections(), so the
    // caller passes the matching number, such as 10 for section 0 of {10, 20, 30}. Without `boom`
    // the record has no schedule at all, which is a different case from a schedule whose window is
    // closed.
    static ActivityData Record(int section, int count, int max,
                               std::optional<json::object> boom = std::nullopt) {
        ActivityData d = testing::EventRecord(1, ActivityType::COMMON_SYMBOL_COLLECT);
        d.collectRewardIndex = section;
        d.collectCount = count;
        d.collectMax = max;
        d.boomSchedule = std::move(boom);
        return d;
    }
    // Boom items for sections 0 and 2 (gems 5 and 7), the window open for `open`.
    static json::object Boom(bool open) {
        // Items are keyed by the section's position written as text. Key "1" is absent, which
        // gives the tests a section without a boom item inside an open window.
        return {{"startTime", kNow - 1000},
                {"endTime", open ? kNow + 60'000 : kNow - 1},
                {"items",
                 {{"0", {{"itemType", 8}, {"itemCount", 5}}},
                  {"2", {{"itemType", 8}, {"itemCount", 7}}}}}};
    }
    // Casting to a reference makes an event of the wrong class throw std::bad_cast instead of
    // yielding null. Each call opens event 1 anew, so treat a reference from an earlier call as
    // stale.
    CollectActivity& Event(const ActivityData& record) {
        return dynamic_cast<CollectActivity&>(OpenEvent(1, ActivityType::COMMON_SYMBOL_COLLECT,
                                                        "candy", Sections({10, 20, 30}), record));
    }
    // Keeps the order of the items, so a comparison also checks that a boom item stands right
    // behind the reward of its section.
    static std::vector<int64_t> Counts(const std::vector<Item>& items) {
        std::vector<int64_t> out;
        for (const Item& i : items)
            out.push_back(i.itemCount);
        return out;
    }
};

TEST_F(CollectActivityTest, BothCollectTypesGetTheirOwnClassWithTheEventReel) {
    for (int32_t type : {ActivityType::COMMON_SYMBOL_COLLECT, ActivityType::NEW_SYMBOL_COLLECT})
        EXPECT_NE(dynamic_cast<CollectActivity*>(CreateActivityOfType(type).get()), nullptr);
    CollectActivity& event = Event(Record(0, 0, 10));
    EXPECT_TRUE(event.useActivityReel());
    EXPECT_TRUE(ActivityManager::Instance().useActivityReel());
    EXPECT_EQ(event.getIntroducePrefabPath(), "Activity/candy/CollectIntroductionPopup");
    EXPECT_EQ(event.getCollectItems().size(), 3u);
}

TEST_F(CollectActivityTest, SectionsKeepTheServersPositionsWhateverTheirNeed) {
    // The list ends up as need 10, need 0, a string and need 30, at positions 0 to 3. Dropping
    // either middle entry would shift the 30 forward and leave the record's section 3 pointing
    // past the end.
    json::object config = Sections({10});
    json::array& list = config["collectReward"].as_object()["rewardsData"].as_array();
    list.push_back(
        json::object{{"collectCount", 0}, {"item", {{"itemType", 0}, {"itemCount", 1}}}});
    list.push_back("not a section");
    list.push_back(
        json::object{{"collectCount", 30}, {"item", {{"itemType", 0}, {"itemCount", 3}}}});
    auto& event = dynamic_cast<CollectActivity&>(
        OpenEvent(1, ActivityType::COMMON_SYMBOL_COLLECT, "candy", config, Record(3, 40, 30)));
    const std::vector<CollectItem>& sections = event.getCollectItems();
    ASSERT_EQ(sections.size(), 4u);
    for (size_t i = 0; i < sections.size(); ++i)
        EXPECT_EQ(sections[i].rewardIndex, static_cast<int32_t>(i));
    EXPECT_EQ(sections[3].collectCount, 30) << "the server's section 3 is the list's section 3";
    EXPECT_EQ(sections[3].item.itemCount, 3);
    EXPECT_EQ(sections[2].collectCount, 0) << "what is no section stands empty in its place";
}

TEST_F(CollectActivityTest, AClaimPastAFreeLastSectionEndsThere) {
    // Section 0 takes 10 of the 15 symbols and the index moves to 1. Section 1 needs 0, which any
    // count satisfies, so only the end of the list can stop the walk there.
    json::object config = Sections({10});
    config["collectReward"].as_object()["rewardsData"].as_array().push_back(
        json::object{{"collectCount", 0}, {"item", {{"itemType", 0}, {"itemCount", 1}}}});
    auto& event = dynamic_cast<CollectActivity&>(
        OpenEvent(1, ActivityType::COMMON_SYMBOL_COLLECT, "candy", config, Record(0, 15, 10)));
    bool called = false;
    event.showRewardPopup([&](bool) { called = true; });
    EXPECT_EQ(event.getCollectRewardIndex(), 1) << "the client index stops at the last section";
    auto* popup = UIManager::Instance().FindUI<CollectActivityRewardController>();
    ASSERT_NE(popup, nullptr);
    popup->Close();
    Advance(1);
    EXPECT_TRUE(called);
}

TEST_F(CollectActivityTest, TheChangedValueIsTheGainWithinASectionOrTheNewCount) {
    // From 8 to 11 within section 1 is a gain of 3. Once the server has moved to section 2 the old
    // 8 belongs to another section, so the new count of 4 is the change; a subtraction would give
    // -4.
    struct Case {
        int oldSection, oldCount, newSection, newCount, changed;
    } cases[] = {{1, 8, 1, 11, 3}, {1, 8, 2, 4, 4}, {0, 0, 0, 0, 0}};
    for (const Case& c : cases) {
        // Opening the event again drops the change of the previous pass. The last case relies on
        // that: it expects 0 right after a case that ended with 4.
        CollectActivity& event = Event(Record(c.oldSection, c.oldCount, 20));
        event.updateActivityData(Record(c.newSection, c.newCount, 20));
        EXPECT_EQ(event.getChangedValue(), c.changed) << c.oldCount << " -> " << c.newCount;
        EXPECT_EQ(event.getCollectRewardIndex(), c.oldSection) << "the client section stays";
    }
}

TEST_F(CollectActivityTest, SectionArithmeticFromTheServerSection) {
    // What is left for a section is the count minus the needs of the sections before it: 35 for
    // the first, 35 - 10 = 25 for the second, 25 - 20 = 5 for the third.
    CollectActivity& event = Event(Record(0, 35, 10));
    EXPECT_EQ(event.getCollectLeftCount(0), 35);
    EXPECT_EQ(event.getCollectLeftCount(1), 25);
    EXPECT_EQ(event.getCollectLeftCount(2), 5);
    EXPECT_EQ(event.getCollectMax(2), 30);
    EXPECT_EQ(event.getCollectMax(3), 0) << "nothing past the last section";
    EXPECT_TRUE(event.hasSectionReward());
}

TEST_F(CollectActivityTest, TheClientSectionNeverPassesTheLastOne) {
    CollectActivity& event = Event(Record(5, 0, 30));
    EXPECT_EQ(event.getCollectRewardIndex(), 2) << "a server index past the list is bounded";
    EXPECT_FALSE(event.addCollectIndex());
    EXPECT_EQ(event.getCollectRewardIndex(), 2);
    // With the server's 5 taken as it came, there would be no section to return here.
    ASSERT_NE(event.getCurrentSectionItem(), nullptr);
    EXPECT_EQ(event.getCurrentSectionItem()->rewardIndex, 2);
}

// With 35 symbols, section 0 takes 10 and gives 100 coins and its 5 gems, section 1 takes 20 and
// gives 200 coins alone, and the remaining 5 do not reach the 30 of section 2. With 60, 30 remain
// at section 2, yet the list still ends with the 200 coins because the index rests on the last
// section.
TEST_F(CollectActivityTest, TheRewardPopupListsTheCompletedSectionsWithTheirBoomItems) {
    struct Case {
        int count;
        bool windowOpen;
        int clientIndex;
        std::vector<int64_t> items;
    } cases[] = {
        {35, true, 2, {100, 5, 200}},   // 35 - 10 - 20 = 5 < 30
        {30, true, 2, {100, 5, 200}},   // a count equal to a need completes it
        {60, false, 2, {100, 5, 200}},  // the last section takes its need again
        {12, false, 1, {100, 5}},       // a closed window keeps the boom item of the claim
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        CollectActivity& event = Event(Record(0, c.count, 10, Boom(c.windowOpen)));
        // The callback holds a reference to this local, so the popup has to answer before the pass
        // ends; the Close and Advance below see to that.
        int calls = 0;
        event.showRewardPopup([&](bool) { ++calls; });
        EXPECT_EQ(event.getCollectRewardIndex(), c.clientIndex);
        auto* popup = UIManager::Instance().FindUI<CollectActivityRewardController>();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(Counts(popup->itemList), c.items);
        EXPECT_EQ(calls, 0) << "the popup answers when it goes";
        popup->Close();
        Advance(1);
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(CollectActivityTest, NotEnoughSymbolsOrAClosedEventAnswersAtOnce) {
    // One symbol short of the need of 10. The callback runs inside the call: no time is advanced
    // before the answers are compared.
    CollectActivity& short_ = Event(Record(0, 9, 10));
    std::vector<bool> answers;
    short_.showRewardPopup([&](bool v) { answers.push_back(v); });
    // 30 symbols would complete section 0, so the closed state alone holds the popup back and the
    // index must not move.
    ActivityData closed = Record(0, 30, 10);
    closed.isOpen = false;
    CollectActivity& shut = Event(closed);
    shut.showRewardPopup([&](bool v) { answers.push_back(v); });
    // The outer parentheses keep the comma between the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));
    EXPECT_EQ(shut.getCollectRewardIndex(), 0);
    // A record without a need has no reward due and shows none.
    CollectActivity& noNeed = Event(Record(0, 0, 0));
    // 0 of 0 would pass a plain comparison of count and need, so a need of 0 has to be ruled out
    // on its own.
    EXPECT_FALSE(noNeed.hasSectionReward());
    noNeed.showRewardPopup([&](bool v) { answers.push_back(v); });
    EXPECT_EQ(answers, (std::vector<bool>{true, true, true}));
}

TEST_F(CollectActivityTest, TheBoomItemBelongsToTheClientSectionWhileTheWindowIsOpen) {
    CollectActivity& event = Event(Record(1, 0, 20, Boom(true)));
    EXPECT_TRUE(event.isRewardsBoomOpen());
    EXPECT_EQ(event.getRewardsBoomItem(), std::nullopt) << "section 1 has no boom item";
    // Moves the client from section 1 to 2 while the record still says 1, which shows that the
    // boom item follows the client index.
    event.addCollectIndex();
    ASSERT_TRUE(event.getRewardsBoomItem());
    EXPECT_EQ(event.getRewardsBoomItem()->itemCount, 7);
    EXPECT_EQ(event.getRewardsBoomEndTime(), kNow + 60'000);

    CollectActivity& plain = Event(Record(0, 0, 10));
    EXPECT_FALSE(plain.isRewardsBoomOpen());
    EXPECT_EQ(plain.getRewardsBoomEndTime(), 0);
}

TEST_F(CollectActivityTest, TheBoomTipCountsTheLoginClaimCountAsSeen) {
    ActivityData record = Record(0, 0, 10, Boom(true));
    CollectActivity& event = Event(record);
    // With `true`, the call made at login, the record's claim count of 0 is only remembered as
    // seen and no tip opens.
    event.autoShowRewardsBoomTip({}, true);
    EXPECT_EQ(event.autoShowTipIndex(), 0);
    EXPECT_FALSE(UIManager::Instance().ExistsUI<RewardsBoomTipController>());
    // A count of 1 differs from the remembered 0, so the next ordinary call shows the tip and
    // remembers 1.
    record.boomClaimCount = 1;
    event.updateActivityData(record);
    event.autoShowRewardsBoomTip({}, false);
    EXPECT_EQ(event.autoShowTipIndex(), 1);
    auto* tip = UIManager::Instance().FindUI<RewardsBoomTipController>();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->_rewardItems.at(0).itemCount, 5) << "section 0's boom item";
    // No time has been advanced since the event opened, so the full 60 seconds are left.
    EXPECT_EQ(tip->timeLabel->text, "00:01:00");
    event.showRewardsBoomTip({}, 3);
    EXPECT_EQ(UIManager::Instance().InstanceCount<RewardsBoomTipController>(), 1)
        << "a second tip waits for the first";
    event.autoShowRewardsBoomTip({}, false);
    Advance(1);
    EXPECT_FALSE(UIManager::Instance().ExistsUI<RewardsBoomTipController>())
        << "it closed by itself and the same count shows it no more";
}

TEST_F(CollectActivityTest, ChestRewardsAreDownloadedOnce) {
    json::object config = Sections({10, 20});
    json::array& list = config["collectReward"].as_object()["rewardsData"].as_array();
    for (json::value& section : list)
        section.as_object()["item"] =
            json::object{{"itemType", 9}, {"itemId", 7}, {"itemCount", 1}};
    auto& event = dynamic_cast<CollectActivity&>(
        OpenEvent(1, ActivityType::COMMON_SYMBOL_COLLECT, "candy", config, Record(0, 0, 10)));
    // Both sections pay the same chest, id 7, so its path must be listed once rather than once per
    // section.
    EXPECT_EQ(event.getBoxItemPaths(), (std::vector<std::string>{"Box/box_7.bdl"}));
    EXPECT_EQ(event.getItemToActivityPaths(), std::vector<std::string>{});
}

}  // namespace
}  // namespace tolvaro
