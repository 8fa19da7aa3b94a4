/*
 * Plays one premium claim from the tap on the screen to a local server and back to the player's
 * coins. The guest's login builds the pass, the test marks it as owned and opens the main screen,
 * and a reply queued on the server answers the tap. Results arrive over a connection, so they are
 * awaited with WaitFor and not read at once.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "battlepass/BattlePassActivity.h"
#include "battlepass/BattlePassCells.h"
#include "battlepass/BattlePassIntroduceController.h"
#include "events/ActivityManager.h"
#include "events/EventTestSupport.h"
#include "profile/HProfileManager.h"
#include "support/LiveEventTest.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

constexpr const char* kClaim = "logic.activityHandler.claimPassReward";

// The battle pass 9101 of the local server's login (thresholds 0, 10, 30, 60; 4 badges) for a
// guest who owns the pass.
using IntegrationBattlePassTest = testing::LiveEventGameTest;

TEST_F(IntegrationBattlePassTest, APremiumClaimReachesTheServerAndPaysTheTrack) {
    ASSERT_TRUE(GuestLogin());
    auto* pass = dynamic_cast<BattlePassActivity*>(ActivityManager::Instance().getActivity(9101));
    // The cast also gives null when activity 9101 exists but is not a battle pass.
    ASSERT_NE(pass, nullptr) << "the login builds the battle pass";
    ASSERT_TRUE(pass->isOpen());
    // The stage counts thresholds reached, not rows: 4 badges reach just the threshold 0, which
    // gives 1, while the matching row and reward index are 0.
    EXPECT_EQ(pass->getCurStage(), 1);
    EXPECT_EQ(pass->getBattlePassQuest().size(), 3u);
    // The pass as its grant leaves the record.
    ActivityData owned = *pass->getActivityData();
    // Changed on a copy and handed over with updateActivityData, so the pass takes it as it would
    // a newer record.
    owned.passActive = 1;
    pass->updateActivityData(owned);
    testing::WriteShippedEventBundle("battle_pass");
    pass->openBattlePassMain(nullptr, false);
    auto* screen = UIManager::Instance().FindUI<BattlePassIntroduceController>();
    ASSERT_NE(screen, nullptr);
    BattlePassCellController* row = screen->cellControllerList.at(0).Get();
    ASSERT_TRUE(row->node().Find("PassClaimButton")->activeSelf());

    // Queued before the tap, so that the answer is ready when the claim reaches the server.
    ASSERT_TRUE(Server().QueueReply(
        kClaim,
        boost::json::parse(R"({"type":"S2CClaimPassReward","errorCode":0,"rewardIndex":0,
            "passActive":1,"items":[{"itemType":0,"itemCount":1500}]})")
            .as_object(),
        Me()));
    // Read before the tap, as the login decides the balance; the last check looks for exactly 1500
    // more.
    const int64_t coins = HProfileManager::Instance().Coins();
    row->onClickPass();
    ASSERT_TRUE(WaitFor([&] { return pass->isClaimedReward(0, true); }));
    const auto sent = Server().Requests(kClaim);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().body.at("rewardIndex").as_int64(), 0);
    EXPECT_EQ(sent.back().body.at("passActive").as_int64(), 1);
    EXPECT_FALSE(row->node().Find("PassClaimButton")->activeSelf());
    EXPECT_TRUE(row->node().Find("PassFinish")->activeSelf());
    EXPECT_FALSE(pass->isClaimedReward(0, false)) << "the free reward stays to claim";
    ASSERT_TRUE(WaitFor([&] { return HProfileManager::Instance().Coins() == coins + 1500; }));
}

}  // namespace
}  // namespace tolvaro
