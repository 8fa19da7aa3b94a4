#include <gtest/gtest.h>

#include "profile/HProfileManager.h"
#include "support/LiveEventTest.h"
#include "voyage/VoyageTreasureActivity.h"

namespace tolvaro {
namespace {

// The voyage of the local server's login (event 9104): its run is kept by the server, which
// pays the first stage, hides the clown on the second, pays the revive and the bank on the quit.
using IntegrationVoyageTest = testing::LiveEventGameTest;

TEST_F(IntegrationVoyageTest, TheRunMeetsTheClownRevivesAndPaysTheBankOnQuit) {
    ASSERT_TRUE(GuestLogin());
    VoyageTreasureActivity* voyage = VoyageTreasureActivity::getVoyageTreasureActivity();
    ASSERT_NE(voyage, nullptr);
    ASSERT_TRUE(voyage->isJoinActivity());
    EXPECT_EQ(voyage->getStageLength(), 6);
    EXPECT_EQ(voyage->getStage(), 0);

    int answers = 0;
    voyage->openDiceCup([&] { ++answers; });
    ASSERT_TRUE(WaitFor([&] { return answers == 1; }));
    ASSERT_EQ(voyage->getNetErrorCode(), 0);
    EXPECT_EQ(voyage->getCurrentReward()->itemCount, 1000);
    EXPECT_EQ(voyage->getActivityData()->stage, 1);

    voyage->openDiceCup([&] { ++answers; });
    ASSERT_TRUE(WaitFor([&] { return answers == 2; }));
    EXPECT_TRUE(voyage->isDead());
    const int64_t price = voyage->getReviveCoins();
    const int64_t coins = HProfileManager::Instance().Coins();

    voyage->revive([&] { ++answers; });
    ASSERT_TRUE(WaitFor([&] { return answers == 3; }));
    EXPECT_FALSE(voyage->isDead());
    EXPECT_EQ(HProfileManager::Instance().Coins(), coins - price);
    EXPECT_EQ(voyage->getActivityData()->stage, 2);

    voyage->quitActivity(VoyageTreasureActivity::QuitType::GiveUp, [&] { ++answers; });
    ASSERT_TRUE(WaitFor([&] { return answers == 4; }));
    ASSERT_EQ(voyage->getFinalRewards().size(), 2u);
    EXPECT_EQ(voyage->getFinalRewards()[0].itemCount, 1000);
    EXPECT_EQ(voyage->getFinalRewards()[1].itemType, ItemType::Spins);
}

}  // namespace
}  // namespace tolvaro
