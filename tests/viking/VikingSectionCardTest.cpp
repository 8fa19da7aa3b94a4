/*
 * Plays the claim of a finished quest whose reward holds a card: the popup is opened, the test
 * answers the claim, and frames are run until the card appears and has turned. The popup's click
 * status marks the stages, and the profile's card count shows that the card is booked with the
 * reply, not by the display.
 */
#include <gtest/gtest.h>

#include "cards/CardItemGain.h"
#include "viking/VikingSectionRewardController.h"
#include "viking/VikingTestSupport.h"

namespace tolvaro {
namespace {

constexpr const char* kClaim = "logic.activityHandler.claimQuestReward";

using VikingSectionCardTest = testing::VikingTest;

TEST_F(VikingSectionCardTest, ACardWonInAQuestIsShownBackFirstThenTurned) {
    // Progress 2 meets the quest's target of 2, so the reward is due.
    Viking(testing::VikingRecord(0, 2)).showRewardPopup([](bool) {}, Vector3{1, 2, 0});
    auto* popup = UIManager::Instance().FindUI<VikingSectionRewardController>();
    ASSERT_NE(popup, nullptr);
    Advance(1);
    ASSERT_EQ(popup->clickStatus(), 1);
    popup->onClickCollect();
    ASSERT_TRUE(Reply(kClaim, R"({"type":"S2CClaimQuestReward","errorCode":0,
        "items":[{"itemType":0,"itemCount":100},
                 {"itemType":11,"itemCount":1,"items":[{"itemType":13,"itemId":1009,"itemCount":1}]}],
        "activityInfo":)" + testing::VikingRecordJson(1, 0) +
                                  "}"));
    Node* holder = popup->node().Find("RewardTransform");
    ASSERT_NE(holder, nullptr);
    CardItemGain* card = nullptr;
    // Polls for at most 300 frames, five seconds, so the test does not depend on how long the box
    // takes to open.
    for (int frame = 0; frame < 300 && !card; ++frame) {
        Step(1.0 / 60.0);  // the box opens, then the rewards show
        card = holder->GetComponentInChildren<CardItemGain>(true);
    }
    ASSERT_NE(card, nullptr) << "the card is displayed";
    EXPECT_EQ(HProfileManager::Instance().GetCardCount(1009), 1) << "booked once, at once";
    Advance(0.7 + 0.2);
    EXPECT_EQ(popup->clickStatus(), 2) << "the card shows, then turns";
    Advance(1.5);
    EXPECT_EQ(popup->clickStatus(), 3);
    popup->onClickCollect();
    Advance(20);
    EXPECT_EQ(HProfileManager::Instance().GetCardCount(1009), 1) << "not booked again";
}

}  // namespace
}  // namespace tolvaro
