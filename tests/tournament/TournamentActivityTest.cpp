/*
 * Checks how a tournament event turns its configuration and the player's record into rewards:
 * parsing rank tiers, measuring the gain between two records, deciding whether a section reward is
 * due, and choosing the final reward. The tests install an event with a given record, then query
 * it directly or hand it a newer record first. The final-reward tests also play the server's part:
 * a standings request is refused or left to time out, a popup opens, and the caller's callback
 * runs after that popup has gone.
 */
#include "tournament/TournamentActivity.h"

#include <gtest/gtest.h>

#include "engine/ui/Input.h"
#include "tournament/TournamentFinalRewardController.h"
#include "tournament/TournamentRankRewards.h"
#include "tournament/TournamentRewardController.h"
#include "tournament/TournamentTestSupport.h"
#include "ui/NoticeController.h"

namespace tolvaro {
namespace {

using Tournament = testing::TournamentTest;

// Reduces items to their counts, in order, so a reward row can be compared with a plain list of
// numbers. Item types and ids take no part in these comparisons.
std::vector<int64_t> Counts(const std::vector<Item>& items) {
    std::vector<int64_t> out;
    for (const Item& i : items)
        out.push_back(i.itemCount);
    return out;
}

TEST_F(Tournament, TiersAreKeptAsRangesAndGiveTenRowsAndTheNormalReward) {
    TournamentActivity& event = Event(Record(0, 0));
    const TournamentRankRewards& rewards = event.rankRewards();
    EXPECT_EQ(rewards.tiers().size(), 3u) << "one entry per tier, not one per place";
    EXPECT_EQ(rewards.rowCount(), 10);
    // Ranks are zero-based while tier bounds start at one: rank 0 is place 1, ranks 1 and 2 share
    // the second tier, and rank 9 is the tenth and last row.
    struct Case {
        int32_t rank;
        std::vector<int64_t> row;
    } cases[] = {
        {0, {1, 2, 3}}, {1, {20}}, {2, {20}}, {3, {40, 41, 42, 43}}, {9, {40, 41, 42, 43}}};
    for (const Case& c : cases) {
        ASSERT_NE(rewards.rowOf(c.rank), nullptr) << c.rank;
        EXPECT_EQ(Counts(*rewards.rowOf(c.rank)), c.row) << c.rank;
    }
    // A rank outside 0 to 9 gives null rather than the nearest row, so a caller has to test the
    // pointer before reading it.
    for (int32_t outside : {-1, 10, 5000})
        EXPECT_EQ(rewards.rowOf(outside), nullptr) << outside;
    ASSERT_TRUE(event.getTournamentNormalReward());
    EXPECT_EQ(Counts(*event.getTournamentNormalReward()), std::vector<int64_t>{7});
    EXPECT_EQ(event.getTournamentRewardItems()->size(), 10u);
    EXPECT_EQ(event.getRankMinCollect(), 5);
    EXPECT_TRUE(event.useActivityReel());
    EXPECT_EQ(event.sectionRewardPrefabPath(), "Activity/tournament/TournamentSectionRewardPopup");
}

TEST_F(Tournament, BadTiersAreLeftOutAndAHugeTierIsCut) {
    // Four entries are dropped, each for its own reason: 3 to 2 runs backwards, 0 to 4 starts
    // below the first place, the object carries no rewards, and the string is not an object. The
    // fifth is kept, but its two billion places are cut to 10000 rows.
    boost::json::array tiers{Tier(3, 2, {Coins(1)}), Tier(0, 4, {Coins(1)}),
                             boost::json::object{{"rankBegin", 1}, {"rankEnd", 2}}, "tier",
                             Tier(1, 2000000000, {Coins(9)})};
    const TournamentRankRewards rewards = TournamentRankRewards::Parse(&tiers);
    ASSERT_EQ(rewards.tiers().size(), 1u);
    EXPECT_EQ(rewards.rowCount(), 10000);
    EXPECT_FALSE(rewards.normalReward());
}

TEST_F(Tournament, TheGainIsTheDifferenceInASectionAndTheWholeCountOnceTheSectionMoved) {
    // Going from 90 in section 0 to 130 in section 1 gives 130, not 40: once the section index
    // differs, the old count is not subtracted.
    struct Case {
        int32_t oldR, oldCount, newR, newCount, changed;
    } cases[] = {{0, 120, 0, 150, 30}, {0, 90, 1, 130, 130}, {2, 600, 2, 600, 0}};
    for (const Case& c : cases) {
        TournamentActivity& event = Event(Record(c.oldR, c.oldCount));
        event.updateActivityData(Record(c.newR, c.newCount));
        EXPECT_EQ(event.getChangedValue(), c.changed) << c.oldCount << " -> " << c.newCount;
    }
}

TEST_F(Tournament, AFirstPlacingIsNotedUntilTheGainIsCleared) {
    // A first placing is a move from -1, the unranked value, to a real rank, however low. 3 to 2
    // is only an improvement, and -1 to -1 is still unranked.
    struct Case {
        int32_t oldRank, newRank;
        bool first;
    } cases[] = {{-1, 0, true}, {-1, 7, true}, {3, 2, false}, {-1, -1, false}};
    for (const Case& c : cases) {
        TournamentActivity& event = Event(Record(0, 10, c.oldRank));
        event.updateActivityData(Record(0, 20, c.newRank));
        EXPECT_EQ(event.isFirstInRank(), c.first) << c.oldRank << " -> " << c.newRank;
        event.clearChangedValue();
        EXPECT_FALSE(event.isFirstInRank());
        EXPECT_EQ(event.getChangedValue(), 0);
    }
}

TEST_F(Tournament, SectionRewardsEndWithTheLastSectionWhateverThePoints) {
    // Index 6 lies past the last section, so no number of points makes another reward due.
    TournamentActivity& all = Event(Record(6, 99999));
    EXPECT_FALSE(all.hasSectionReward());
    EXPECT_EQ(all.getCurrentSectionItem(), nullptr);
    // The threshold is inclusive: 500 points make section 2 due, while 499 do not.
    TournamentActivity& due = Event(Record(2, 500));
    EXPECT_TRUE(due.hasSectionReward());
    ASSERT_NE(due.getCurrentSectionItem(), nullptr);
    EXPECT_EQ(due.getCurrentSectionItem()->rewardIndex, 2);
    testing::CloseEvent(kId);
    EXPECT_FALSE(due.hasSectionReward());
    EXPECT_EQ(due.getCurrentSectionItem(), nullptr);
}

TEST_F(Tournament, TooFewPointsAnswerFalseAndOpenNothing) {
    TournamentActivity& event = Event(Record(2, 499));
    std::vector<bool> answers;
    // The answer has to arrive within the call itself, since no time is advanced before it is
    // checked.
    event.showTournamentRewardPopup([&](bool e) { answers.push_back(e); }, {});
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(UI().FindUI<TournamentRewardController>(), nullptr);
}

// The final reward after the standings: the row of a ranked place, else the normal reward.
TEST_F(Tournament, TheFinalRewardIsTheRankRowOrTheNormalRewardPastTheRows) {
    struct Case {
        int32_t rank;
        bool ranked;
        std::vector<int64_t> shown;
    } cases[] = {{9, true, {40, 41, 42, 43}}, {10, false, {7}}, {-1, false, {7}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rank);
        TournamentActivity& event = Event(Record(6, 2000, c.rank));
        int done = 0;
        event.showFinalReward([&] { ++done; });
        ASSERT_TRUE(Reply(kRank, R"({"type":"S2CGetActivityRank","errorCode":5})"));
        Step(0);
        auto* final = UI().FindUI<TournamentFinalRewardController>();
        auto* common = UI().FindUI<TournamentCommonFinalNormalController>();
        // The two popups are different classes, so both pointers are cast to their shared base to
        // give the conditional one type. A null pointer stays null through the cast.
        TournamentRankRewardPopup* shown = c.ranked
                                               ? static_cast<TournamentRankRewardPopup*>(final)
                                               : static_cast<TournamentRankRewardPopup*>(common);
        ASSERT_NE(shown, nullptr) << "a refused standings reply goes straight to the reward";
        EXPECT_EQ(c.ranked ? common == nullptr : final == nullptr, true);
        EXPECT_EQ(Counts(shown->shownItems), c.shown);
        EXPECT_EQ(done, 0);
        shown->Close();
        Advance(1);
        EXPECT_EQ(done, 1);
    }
}

TEST_F(Tournament, AStandingsTimeOutGoesOnToTheRewardAfterTheNotice) {
    TournamentActivity& event = Event(Record(6, 2000, 0));
    int done = 0;
    event.showFinalReward([&] { ++done; });
    // With no reply sent, the wait runs one second past the limit. The notice then holds the flow
    // until it is confirmed.
    Advance(TournamentActivity::kRankTimeout + 1);
    auto* notice = UI().FindUI<NoticeController>();
    ASSERT_NE(notice, nullptr);
    notice->onClickYes();
    Advance(1);
    auto* final = UI().FindUI<TournamentFinalRewardController>();
    ASSERT_NE(final, nullptr);
    EXPECT_EQ(Counts(final->shownItems), (std::vector<int64_t>{1, 2, 3}));
    // The second tap falls while the first claim is still unanswered, so the request count has to
    // stay at one.
    ASSERT_TRUE(Input::Tap(*final->node().Find("CollectButton"))) << Input::LastMiss();
    ASSERT_TRUE(Input::Tap(*final->node().Find("CollectButton"))) << Input::LastMiss();
    EXPECT_EQ(Sent(kRankClaim), 1u) << "one claim at a time";
    ASSERT_TRUE(Reply(kRankClaim, R"({"type":"S2CClaimActivityRankReward","errorCode":0,
        "items":[{"itemType":0,"itemCount":300}]})"));
    Advance(5);
    EXPECT_EQ(event.getActivityData()->awardClaimStatus, 2);
    // The 300 granted coins come on top of an opening balance of 1000.
    EXPECT_EQ(HProfileManager::Instance().Coins(), 1300);
    EXPECT_EQ(done, 1);
}

}  // namespace
}  // namespace tolvaro
