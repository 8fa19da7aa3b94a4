/*
 * Follows the end of a tournament, and a card won in a section, through the popups a player meets.
 * The end flow keeps a fixed order: the standings are requested, a successful reply opens the end
 * board while a refusal skips it, and then either the rank reward or the common popup opens, from
 * which the claim is sent. The card test walks the section popup through its click states and
 * checks when the card is booked.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "cards/CardItemGain.h"
#include "engine/ui/Input.h"
#include "model/ActivityData.h"
#include "tournament/TournamentEntranceController.h"
#include "tournament/TournamentFinalRewardController.h"
#include "tournament/TournamentMainController.h"
#include "tournament/TournamentRewardController.h"
#include "tournament/TournamentTestSupport.h"

namespace tolvaro {
namespace {

// The end of a tournament as the login queue and the icon meet it, and the section popup's
// card, through the real registry, screens and reward presentation.
class TournamentFinalFlow : public testing::TournamentTest {
  protected:
    // The test configuration without its normal-reward tier.
    static boost::json::object WithoutNormalTier() {
        boost::json::object config = Config();
        // Replaces the whole reward list, so a place past the tenth finds neither a row nor a
        // normal reward to fall back on.
        config["tournamentRewards"] = {
            {"tournamentRewards",
             {Tier(1, 1, {Coins(1)}), Tier(2, 3, {Coins(20)}), Tier(4, 10, {Coins(40)})}}};
        return config;
    }
    // ASSERT macros work only in functions that return void, so a failed parse is recorded with
    // EXPECT, and a default record is returned instead of an empty optional being read.
    static ActivityData Parsed(const std::string& json) {
        std::optional<ActivityData> record = ActivityData::Parse(boost::json::parse(json));
        EXPECT_TRUE(record.has_value());
        return record.value_or(ActivityData{});
    }
    // A failed assertion in here ends this helper, not the test that called it. The zero-length
    // step gives the refusal a frame to take effect before the caller looks for a popup.
    void RefuseStandings() {
        ASSERT_TRUE(Reply(kRank, R"({"type":"S2CGetActivityRank","errorCode":5})"));
        Step(0);
    }
};

TEST_F(TournamentFinalFlow, APlacePastTheRowsWithoutANormalTierIsStillClaimed) {
    // Rank 10 is place 11, one past the last tier. In awardClaimStatus, 1 stands for a reward
    // still waiting and 2 for one already claimed.
    ActivityData record = Record(6, 2000, 10);
    record.awardClaimStatus = 1;
    TournamentActivity& event = Event(record, WithoutNormalTier());
    int done = 0;
    event.showFinalReward([&] { ++done; });
    RefuseStandings();
    auto* common = UI().FindUI<TournamentCommonFinalNormalController>();
    ASSERT_NE(common, nullptr) << "the common popup opens without a normal reward to show";
    EXPECT_TRUE(common->shownItems.empty());
    // The claim has to go out even with nothing to show, because its reply is what moves the
    // status from 1 to 2.
    ASSERT_TRUE(Input::Tap(*common->node().Find("CollectButton"))) << Input::LastMiss();
    ASSERT_EQ(Sent(kRankClaim), 1u);
    ASSERT_TRUE(Reply(kRankClaim, R"({"type":"S2CClaimActivityRankReward","errorCode":0,
        "items":[{"itemType":0,"itemCount":5}]})"));
    Advance(5);
    EXPECT_EQ(event.getActivityData()->awardClaimStatus, 2) << "no login asks again";
    EXPECT_EQ(done, 1);
}

TEST_F(TournamentFinalFlow, AMissingPlaceReadsAsNotRanked) {
    // The JSON carries no activityRank. Ranks are zero-based, so a default of 0 would turn an
    // unplaced player into the winner.
    const ActivityData record = Parsed(
        R"({"activityId":9102,"activityType":3,"activityStatus":1,"endTime":-1,
            "collectCount":40,"collectMax":100,"activityRewardIndex":0,"awardClaimStatus":1})");
    EXPECT_EQ(record.activityRank, -1);
    TournamentActivity& event = Event(record);
    Node* icon = event.createEntrance(Node::Create("Hud"));
    ASSERT_NE(icon, nullptr);
    auto* entrance = icon->GetComponent<TournamentEntranceController>();
    ASSERT_NE(entrance, nullptr);
    // For nowRank, 0 goes with an empty label, unlike activityRank, where 0 is the first place.
    EXPECT_EQ(entrance->nowRank, 0);
    ASSERT_NE(entrance->rankLabel.Get(), nullptr);
    EXPECT_EQ(entrance->rankLabel->text, "") << "an unplaced player shows no place";

    event.showFinalReward(nullptr);
    RefuseStandings();
    EXPECT_EQ(UI().FindUI<TournamentFinalRewardController>(), nullptr)
        << "not the first place's reward";
    EXPECT_NE(UI().FindUI<TournamentCommonFinalNormalController>(), nullptr);
}

TEST_F(TournamentFinalFlow, TheEndBoardIsNotCountedAmongTheOpenPopups) {
    ActivityData record = Record(6, 2000, 1);
    record.awardClaimStatus = 1;
    TournamentActivity& event = Event(record);
    // The count is compared with this starting value, so the test does not depend on what was
    // already open.
    const int before = UI().popUpCount();
    event.showFinalReward(nullptr);
    ASSERT_TRUE(Reply(kRank, R"({"type":"S2CGetActivityRank","errorCode":0,"rankInfoList":[)" +
                                 Entry(0, "p2", 900) + "," + Entry(1, "p1", 800) + "]}"));
    Advance(1);
    auto* board = UI().FindUI<TournamentEndController>();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(UI().popUpCount(), before);
    board->onClose();
    // The final reward opens as a result of the board closing, so time has to pass before either
    // is checked.
    Advance(1);
    ASSERT_EQ(UI().FindUI<TournamentEndController>(), nullptr);
    ASSERT_NE(UI().FindUI<TournamentFinalRewardController>(), nullptr);
    EXPECT_EQ(UI().popUpCount(), before + 1) << "only the final reward counts";
}

TEST_F(TournamentFinalFlow, ACardWonInASectionIsShownBackFirstThenTurned) {
    TournamentActivity& event = Event(Record(0, 150, 2));
    event.showTournamentRewardPopup([](bool) {}, {1, 1, 0});
    auto* popup = UI().FindUI<TournamentRewardController>();
    ASSERT_NE(popup, nullptr);
    Advance(2);
    ASSERT_EQ(popup->clickStatus, 1);
    popup->onClickCollect();
    // Card 1009 is nested in the items of another reward, so it reaches the popup and the profile
    // only if nested items are unpacked.
    ASSERT_TRUE(Reply(kClaim, R"({"type":"S2CClaimActivityReward","errorCode":0,"activityInfo":)" +
                                  RecordJson(1, 150, 2) +
                                  R"(,"items":[{"itemType":0,"itemCount":100},
        {"itemType":11,"itemCount":1,"items":[{"itemType":13,"itemId":1009,"itemCount":1}]}]})"));
    // Single frames, at most 300 or 5 seconds of them, stop the loop close to the moment the card
    // appears. The waits of 0.9 and 1.5 seconds that follow are measured from there, so one long
    // advance would miss the turn.
    for (int frame = 0; frame < 300 && !popup->cardItemGain; ++frame)
        Step(1.0 / 60.0);  // the box opens, then the rewards spread
    CardItemGain* card = popup->cardItemGain.Get();
    ASSERT_NE(card, nullptr) << "the card is displayed";
    EXPECT_EQ(card->node().parent(), popup->rewardTransform.Get());
    // Booking does not wait for the animation: the profile already holds the card before it has
    // been turned or collected.
    EXPECT_EQ(HProfileManager::Instance().GetCardCount(1009), 1) << "booked once, at once";
    Advance(0.7 + 0.2);
    EXPECT_EQ(popup->clickStatus, 2) << "the card lands, then turns";
    Advance(1.5);
    EXPECT_EQ(popup->clickStatus, 3);
    popup->onClickCollect();
    Advance(6);
    EXPECT_EQ(HProfileManager::Instance().GetCardCount(1009), 1) << "not booked again";
}

}  // namespace
}  // namespace tolvaro
