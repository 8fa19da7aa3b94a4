/*
 * Covers a reward track over islands: which positions count as reached, which one is due, and how
 * a due reward is claimed. IslandRushTrack works out the track from plain numbers and is tested as
 * a table. The introduction popup plays the track up to the due position and then opens the reward
 * popup, which sends the claim and credits the answer. The callback given at the start runs only
 * when the introduction has closed, or at once when nothing can be shown. The fixture's player
 * stands on island 12, and the argument of Rush sets up to which island rewards are already
 * settled.
 */
#include "events/IslandRushActivity.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "data/ResUtil.h"
#include "events/ActivityType.h"
#include "events/EventTestSupport.h"
#include "events/IslandRushIntroduceController.h"
#include "events/IslandRushRewardController.h"
#include "profile/ProfileTestSupport.h"
#include "support/BundleWriter.h"
#include "ui/NoticeController.h"

namespace tolvaro {
namespace {

constexpr const char* kClaim = "logic.activityHandler.claimIslandRushReward";

// The keys are strings and deliberately not ascending. Sorted as text they would give 12, 20, 5,
// so the event has to order them as numbers.
json::object Rewards() {
    return {{"islandRushReward",
             {{"12", {{{"itemType", 0}, {"itemCount", 1200}}}},
              {"5", {{{"itemType", 0}, {"itemCount", 500}}}},
              {"20", {{{"itemType", 2}, {"itemCount", 20}}}}}}};
}

TEST(IslandRushTrackTable, ReachedPositionsAndTheTargetStayOnTheTrack) {
    const std::vector<int32_t> ids = {5, 12, 20};
    struct Case {
        // How many positions the template offers; it may be fewer than the listed islands and then
        // bounds the two results.
        int positions;
        // The island up to which rewards are settled, and the island the player is on. A reward is
        // due only if the second is ahead of the first.
        int32_t rewardIsland, island;
        // A count of the listed islands up to rewardIsland: settled up to 5 gives 1, settled up to
        // 12 gives 2.
        int reached;
        // A zero-based index, unlike `reached`: for settled 5 and current 12 it is 1, the second
        // position. With current 25 it is 2, the last listed island the player has passed. Empty
        // means there is nothing to animate.
        std::optional<int> target;
        // The bar's fill follows `reached` and not the target, so it shows the state before the
        // animation: 0, 0.15 and 0.35 for none, one and two positions.
        float fill;
    } cases[] = {
        {3, 5, 12, 1, 1, 0.15f},              // 12 is reached: position 1 finishes
        {3, 12, 12, 2, std::nullopt, 0.35f},  // nothing due
        {3, 5, 25, 1, 2, 0.15f},              // the last listed island below the current one
        {3, 1, 3, 0, std::nullopt, 0},        // due, but no listed island reached: no animation
        {2, 12, 25, 2, 1, 0.35f},             // a track of two positions never targets the third
        {0, 5, 12, 0, std::nullopt, 0},       // a template without positions
    };
    for (const Case& c : cases) {
        const IslandRushTrack t = IslandRushTrack::For(ids, c.positions, c.rewardIsland, c.island);
        EXPECT_EQ(t.reached, c.reached) << c.positions << " " << c.rewardIsland << " " << c.island;
        EXPECT_EQ(t.target, c.target) << c.positions << " " << c.rewardIsland << " " << c.island;
        EXPECT_FLOAT_EQ(t.fill(), c.fill);
    }
    EXPECT_FLOAT_EQ(IslandRushTrack::fillAt(9), 0.75f) << "bounded by the last step";
}

// A player on island 12 and an island rush over islands 5, 12 and 20 settled up to island 5.
class IslandRushTest : public testing::PlayerTest {
  protected:
    void SetUp() override {
        PlayerTest::SetUp();
        StartPlayer(12);
    }
    // Opens event 22 with its rewards settled up to `rewardIsland`. Calling it again configures
    // the same event anew, and the lookup then finds the newest one, so go on with the reference
    // returned last.
    IslandRushActivity& Rush(int32_t rewardIsland) {
        ActivityData record = testing::EventRecord(22, ActivityType::ISLAND_RUSH);
        record.rewardIslandId = rewardIsland;
        return dynamic_cast<IslandRushActivity&>(
            testing::OpenEvent(22, ActivityType::ISLAND_RUSH, "island_rush", Rewards(), record));
    }
    // The introduction template with three track positions.
    static void WriteTemplate() {
        // The number of children under "Track" is what the popup takes as its number of positions.
        // Each child carries the label, lock, finish mark and reward row of one island.
        json::array track;
        for (int i = 0; i < 3; ++i)
            track.push_back(
                json::object{{"name", "Island" + std::to_string(i)},
                             {"children",
                              {{{"name", "Label"}, {"components", {{{"type", "Text"}}}}},
                               {{"name", "Lock"}},
                               {{"name", "Finish"}},
                               {{"name", "Rewards"}}}}});
        // "Progress" needs its Image, because the tests read the state of the track from that
        // image's fillAmount.
        const std::string popup = boost::json::serialize(json::object{
            {"name", "IntroductionPopup"},
            {"children",
             {{{"name", "TimeLabel"}, {"components", {{{"type", "Text"}}}}},
              {{"name", "Progress"}, {"size", {20, 400}}, {"components", {{{"type", "Image"}}}}},
              {{"name", "Cursor"}},
              {{"name", "Track"}, {"children", track}},
              {{"name", "CloseButton"},
               {"components", {{{"type", "Image"}}, {{"type", "Button"}}}}}}}});
        testing::WriteBundle(
            std::filesystem::path(ResUtil::PersistDataPath()) / "Activity" / "island_rush.bdl",
            {{"IntroductionPopup.json", popup}});
    }
    static IslandRushIntroduceController* Intro() {
        return UIManager::Instance().FindUI<IslandRushIntroduceController>();
    }
    static IslandRushRewardController* RewardPopup() {
        return UIManager::Instance().FindUI<IslandRushRewardController>();
    }
};

TEST_F(IslandRushTest, RewardsFollowTheIslandsInAscendingOrder) {
    IslandRushActivity& rush = Rush(5);
    EXPECT_EQ(rush.getIslandIdList(), (std::vector<int32_t>{5, 12, 20}));
    // The argument is the index in the ascending list, not an island id: index 1 is island 12 with
    // its 1,200 coins. Indexes below 0 or past the end give an empty list.
    EXPECT_EQ(rush.getIslandRushReward(1).at(0).itemCount, 1200);
    EXPECT_TRUE(rush.getIslandRushReward(-1).empty());
    EXPECT_TRUE(rush.getIslandRushReward(3).empty());
    // The player is on island 12. Settled up to 5 leaves the reward of 12 due, while settled up to
    // 12 leaves nothing.
    EXPECT_TRUE(rush.hasSectionReward());
    IslandRushActivity& settled = Rush(12);
    EXPECT_FALSE(settled.hasSectionReward());
    EXPECT_EQ(IslandRushActivity::getIslandRushActivity(), &settled);
}

TEST_F(IslandRushTest, WithoutATemplateTheCallbackAnswersAtOnce) {
    IslandRushActivity& rush = Rush(5);
    // No template has been written, so neither popup can open. Both calls must still answer, and
    // with true, or the caller would wait for good.
    std::vector<bool> answers;
    rush.firstShowPop([&](bool v) { answers.push_back(v); });
    Rush(12).showRewardPopup([&](bool v) { answers.push_back(v); });
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));
}

TEST_F(IslandRushTest, TheNewIslandCheckGoesOnOnceWhateverItShows) {
    int nexts = 0;
    IslandRushActivity::checkIslandRushReward(12, [&] { ++nexts; });
    EXPECT_EQ(nexts, 1) << "no event: on at once";
    Rush(12);
    IslandRushActivity::checkIslandRushReward(12, [&] { ++nexts; });
    EXPECT_EQ(nexts, 2) << "nothing due: on at once";

    WriteTemplate();
    Rush(12);
    IslandRushActivity::checkIslandRushReward(2, [&] { ++nexts; });
    ASSERT_NE(Intro(), nullptr) << "the first island shows the introduction anyway";
    EXPECT_TRUE(Intro()->clickFlag);
    // Now that a popup is open the callback has to wait. It runs only after the popup has been
    // closed and has had time to go.
    EXPECT_EQ(nexts, 2);
    Intro()->onClose();
    Advance(1);
    EXPECT_EQ(nexts, 3);
}

TEST_F(IslandRushTest, TheClaimLoopFinishesTheIslandClaimsOnceAndReopensIdle) {
    WriteTemplate();
    IslandRushActivity& rush = Rush(5);
    int answered = 0;
    rush.showRewardPopup([&](bool v) {
        EXPECT_TRUE(v);
        ++answered;
    });
    IslandRushIntroduceController* intro = Intro();
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->positions, 3);
    EXPECT_FALSE(intro->clickFlag) << "closing waits while the reward is shown";
    // One position reached, island 5, as in the first row of the track table.
    EXPECT_FLOAT_EQ(intro->node().Find("Progress")->GetComponent<Image>()->fillAmount, 0.15f);
    // Lets the bar run on to island 12, which takes the fill from 0.15 to 0.35, and the reward
    // popup open after it.
    Advance(4);
    EXPECT_FLOAT_EQ(intro->node().Find("Progress")->GetComponent<Image>()->fillAmount, 0.35f);
    IslandRushRewardController* popup = RewardPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->itemList.at(0).itemCount, 1200);
    Advance(1.1);
    popup->onClickCollect();
    // A second tap while the claim is unanswered must not send another one.
    popup->onClickCollect();
    EXPECT_EQ(Sent(kClaim), 1u);

    // After a time-out the notice's button taps again, but the claim that may still be
    // answered is not sent twice; its late grant is booked quietly and the popup then closes.
    Advance(IslandRushRewardController::kClaimTimeout + 0.1);
    auto* notice = UIManager::Instance().FindUI<NoticeController>();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(Sent(kClaim), 1u);
    notice->onClickYes();
    EXPECT_EQ(Sent(kClaim), 1u);

    // The reply carries both the grant and the event's new record. With rewardIslandId at 12, the
    // player's own island, nothing is due any more, and that is what ends the loop.
    ASSERT_TRUE(Reply(kClaim, R"({"type":"S2CClaimIslandRushReward","errorCode":0,
        "activityInfo":{"activityId":22,"activityType":22,"activityStatus":1,"rewardIslandId":12},
        "items":[{"itemType":0,"itemCount":1200}]})"));
    // 1,000 coins at the start plus the 1,200 granted.
    EXPECT_EQ(HProfileManager::Instance().Coins(), 2200);
    // The claim is answered by now, so one more tap may neither send nor credit anything.
    popup->onClickCollect();
    Advance(8);
    EXPECT_EQ(HProfileManager::Instance().Coins(), 2200);
    EXPECT_EQ(Sent(kClaim), 1u);
    EXPECT_EQ(RewardPopup(), nullptr);
    // The introduction is the same object as before and not a new popup. It can be closed now, but
    // the callback has not run yet: it waits for the introduction to close, not for the reward.
    ASSERT_EQ(Intro(), intro);
    EXPECT_TRUE(intro->clickFlag) << "nothing more is due";
    EXPECT_EQ(answered, 0);
    intro->onClose();
    Advance(1);
    EXPECT_EQ(answered, 1);
}

TEST_F(IslandRushTest, ARefusedClaimClosesBothPopupsAndFollowsTheReplysPurse) {
    WriteTemplate();
    int answered = 0;
    Rush(5).showRewardPopup([&](bool) { ++answered; });
    // Covers the track's animation, the opening of the reward popup and the moment before it is
    // tapped, which the claim test above waits for in two steps.
    Advance(5.2);
    ASSERT_NE(RewardPopup(), nullptr);
    RewardPopup()->onClickCollect();
    // The refusal brings the player's coins as a total. The purse is set to 3,100 rather than
    // raised by it, and the 1,200 of the reward are not added.
    ASSERT_TRUE(Reply(kClaim, R"({"type":"S2CClaimIslandRushReward","errorCode":7,"coins":3100})"));
    EXPECT_EQ(HProfileManager::Instance().Coins(), 3100);
    auto* notice = UIManager::Instance().FindUI<NoticeController>();
    ASSERT_NE(notice, nullptr);
    notice->onClickYes();
    Advance(1);
    EXPECT_EQ(RewardPopup(), nullptr);
    EXPECT_EQ(Intro(), nullptr);
    // Two popups close here, yet the callback runs once.
    EXPECT_EQ(answered, 1);
}

}  // namespace
}  // namespace tolvaro
