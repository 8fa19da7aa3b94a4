/*
 * Drives the HUD's island button over a real player scene and checks its count badge and its
 * pointing hand. Enter registers the island's prices, sets the profile and enters the scene, in
 * that order, before a test touches the button. After that the tests change the coins, switch
 * panels or trigger events, and read the button's state once Advance has let the waits run.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/EventManager.h"
#include "data/ResManager.h"
#include "data/TableManager.h"
#include "engine/Node.h"
#include "engine/SceneLoader.h"
#include "island/IslandEntrance.h"
#include "island/PlayerIslandManager.h"
#include "island/PlayerScene.h"
#include "island/PlayerSceneTestSupport.h"
#include "net/LoginManager.h"
#include "net/NetManager.h"
#include "profile/HProfileManager.h"
#include "ui/EffectManager.h"
#include "ui/GuideUtil.h"
#include "ui/RedPointController.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

// The HUD's island button over a real player scene and island.
class IslandEntranceTest : public testing::PlayerSceneFixture {
  protected:
    // The player on `islandId` with `coins`; the buildings cost 100, 200, 300, 400 and 500.
    IslandEntrance& Enter(int32_t islandId, int64_t coins) {
        const std::string name = "island_" + std::to_string(islandId);
        auto row = json::Parse(R"({"id":)" + std::to_string(islandId) + R"(,"name":")" + name +
                                   R"(","maxBuildingLevel":5,"buildings":[
            {"type":0,"prices":[100]},{"type":1,"prices":[200]},{"type":2,"prices":[300]},
            {"type":3,"prices":[400]},{"type":4,"prices":[500]}]})",
                               "test");
        // The prices are registered before the scene is entered, so they are in the table when the
        // button first counts.
        TableManager::AddTableIsland(TableIsland::Parse(&*row));
        HProfile p;
        p._id = "p1";
        p.coins = coins;
        p.spins = 50;
        // All five buildings start at level 0, so the single price listed for each type is the
        // next one to pay.
        p.island = Island{islandId, name, 0, std::vector<int32_t>(5, 0)};
        HProfileManager::Instance().SetProfile(p, 0);
        scene->OnPrepareEnter({});
        scene->OnEnter(nullptr);
        IslandEntrance* entrance = IslandEntrance::Find();
        EXPECT_NE(entrance, nullptr);
        return *entrance;
    }
    void ToIslandPanel() { scene->switchToPanel(static_cast<int>(PanelEnum::Island), false, 2); }
};

TEST_F(IslandEntranceTest, TheBadgeCountsTheBuildingsTheCoinsPayAndFollowsTheCoins) {
    // Each price is compared with the whole balance: 350 covers 100, 200 and 300 taken singly,
    // though together they cost 600.
    IslandEntrance& entrance = Enter(3, 350);
    EXPECT_EQ(entrance.Shown(), 3);
    ASSERT_NE(entrance.redPoint.Get(), nullptr);
    EXPECT_TRUE(entrance.redPoint->node().activeSelf());
    // 350 - 300 leaves 50.
    HProfileManager::Instance().CostCoins(300, "test");
    EXPECT_EQ(entrance.Shown(), 0);  // below every price: the badge hides
    EXPECT_FALSE(entrance.redPoint->node().activeSelf());
    // 50 + 1000 = 1050, which is above the highest price, 500.
    HProfileManager::Instance().AddCoins(1000, "test");
    EXPECT_EQ(entrance.Shown(), 5);
    // On the island panel the badge stands aside; it comes back on leaving.
    ToIslandPanel();
    // The parent node is checked here because the badge's own node is switched by the count.
    EXPECT_FALSE(entrance.redPointParent->activeSelf());
    scene->switchToPanel(static_cast<int>(PanelEnum::Slot), true, 3);
    Advance(1.0);
    EXPECT_TRUE(entrance.redPointParent->activeSelf());
}

// The hand on `island` after the waits, with the first-building step finished or not.
struct GuideCase {
    int32_t island;
    bool guideDone;
    bool hand;
};
class IslandEntranceGuideTest : public IslandEntranceTest,
                                public ::testing::WithParamInterface<GuideCase> {};

TEST_P(IslandEntranceGuideTest, OnTheFirstIslandsAHandPointsAtAnAffordableBuildingAfterAWait) {
    const GuideCase c = GetParam();
    IslandEntrance& entrance = Enter(c.island, 250);
    // Set before the panel switch, so the step's state is settled when the island panel opens.
    if (c.guideDone)
        GuideUtil::SetGuideFinished(GuideStep::FirstBuilding);
    ToIslandPanel();
    // The wait ends somewhere between 0.5 and 1.5 seconds after the switch.
    Advance(0.5);
    EXPECT_FALSE(entrance.showingWeakGuide()) << "not before the wait";
    Advance(1.0);
    EXPECT_EQ(entrance.showingWeakGuide(), c.hand);
    EXPECT_EQ(entrance.Shown(), 2) << "the badge counts on every island";
    if (!c.hand)
        return;
    ASSERT_NE(entrance.weakGuideObj(), nullptr);
    EXPECT_TRUE(entrance.weakGuideObj()->activeSelf());
    // The event alone takes the hand away; no building is repaired. The object is hidden rather
    // than dropped, so it can still be read.
    EventManager::Instance().TriggerEvent(EventManager::Keys::FixBuilding);
    EXPECT_FALSE(entrance.weakGuideObj()->activeSelf());
    EXPECT_FALSE(entrance.showingWeakGuide());
}

// Islands 1 and 2 show the hand and island 3 does not; the last case shows that island 1 needs the
// finished step too.
INSTANTIATE_TEST_SUITE_P(Islands, IslandEntranceGuideTest,
                         ::testing::Values(GuideCase{1, true, true}, GuideCase{2, true, true},
                                           GuideCase{3, true, false}, GuideCase{1, false, false}));

}  // namespace
}  // namespace tolvaro
