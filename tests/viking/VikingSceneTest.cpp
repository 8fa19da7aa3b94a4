#include "viking/VikingScene.h"

#include <gtest/gtest.h>

#include "app/SceneFactory.h"
#include "app/SceneManager.h"
#include "core/SceneLeaveGuard.h"
#include "net/LoginManager.h"
#include "viking/VikingQuestTopController.h"
#include "viking/VikingSceneController.h"
#include "viking/VikingSlotOperationController.h"
#include "viking/VikingSpinLayer.h"
#include "viking/VikingTestSupport.h"

namespace tolvaro {
namespace {

constexpr const char* kSpin = "logic.activityHandler.questSpin";

// The island the player comes from: it only counts how often it is entered.
class IslandStandIn : public SceneBase {
  public:
    // Both prepare steps below report ready at once, so a switch to or from the island never waits
    // for loading. The counter belongs to the fixture and must outlive the scene.
    explicit IslandStandIn(int& entered) : SceneBase(SceneType::Player), _entered(entered) {}
    void OnPrepareEnter(const Args&) override { EnterReady(); }
    void OnEnter(IScene*) override { ++_entered; }
    void OnEnterOver(SceneType) override {}
    void OnPrepareLeave() override { LeaveReady(); }
    void OnLeave() override {}

  private:
    int& _entered;
};

class VikingSceneTest : public testing::VikingTest {
  protected:
    void SetUp() override {
        VikingTest::SetUp();
        SceneFactory::Register(SceneType::Player, [this]() -> std::shared_ptr<IScene> {
            return std::make_shared<IslandStandIn>(islandEntered);
        });
    }
    void TearDown() override {
        // The scenes are released before the base fixture takes down the player and the event data
        // under them.
        SceneManager::Release();
        SceneFactory::ResetRegistrations();
        VikingTest::TearDown();
    }
    // From the island into the viking scene, the switch over.
    VikingScene* Enter() {
        SceneManager& scenes = SceneManager::Instance();
        scenes.SwitchTo(SceneType::Player);
        Advance(3);
        scenes.SwitchTo(SceneType::Viking);
        Advance(3);
        // Null when the current scene is not the viking scene, for instance after it has already
        // sent the player back.
        return dynamic_cast<VikingScene*>(scenes.GetCurrScene());
    }
    static SceneType Current() {
        IScene* scene = SceneManager::Instance().GetCurrScene();
        return scene ? scene->Type() : SceneType::None;
    }
    int islandEntered = 0;
};

TEST_F(VikingSceneTest, EnteringBuildsTheSlotThePanelAndTheTopBarAndGuardsTheScene) {
    Viking();
    VikingScene* scene = Enter();
    ASSERT_NE(scene, nullptr);
    EXPECT_FALSE(scene->needGoBack());
    VikingSceneController* controller = scene->vikingSceneController();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(SceneLeaveGuard::Current(), controller);
    ASSERT_NE(controller->spinController(), nullptr);
    ASSERT_NE(controller->slotController(), nullptr);
    ASSERT_NE(controller->getTopUIController(), nullptr);
    EXPECT_EQ(controller->slotController()->maxBet(), 10000);
    EXPECT_EQ(controller->slotController()->progressMaxValue(), 2);

    // While a spin runs the scene may not be left; afterwards it may.
    controller->spinController()->Spin();
    EXPECT_FALSE(SceneLeaveGuard::CanLeaveCurrent());
    ASSERT_TRUE(Reply(kSpin, R"({"type":"S2CQuestSpin","errorCode":0,"seq":1,"spinResult":
        {"item":{"itemType":300,"itemCount":0},"bet":1000,"targetIndices":[3,3,0],
         "symbolIds":[2105,2105,2105],"reelsId":3}})"));
    // The answer pays nothing, so six seconds cover the reels' stop and no win is left to show.
    Advance(6);
    EXPECT_TRUE(SceneLeaveGuard::CanLeaveCurrent());

    controller->getTopUIController()->onClose();
    Advance(3);
    EXPECT_EQ(Current(), SceneType::Player);
    EXPECT_EQ(SceneLeaveGuard::Current(), nullptr);
}

TEST_F(VikingSceneTest, AnIslandBelowTheEventsSendsThePlayerBack) {
    json::object config = testing::VikingConfig();
    ActivityData record = testing::VikingRecord();
    testing::OpenEvent(testing::kVikingId, 21, "viking_quest", config, record);
    // The event opens from island 6 on; the player is on island 5.
    json::object later = testing::EventConfig(testing::kVikingId, 21, "viking_quest", 0, -1, 6);
    // The quest keys are laid over the opening condition; VikingConfig has no key for the island,
    // so the 6 survives.
    for (const auto& [k, v] : config)
        later[k] = v;
    ActivityManager::Instance().createOneActivity(later);
    VikingScene* scene = Enter();
    // The scene may already be gone after the three seconds inside Enter; if it still stands, it
    // must have marked itself for going back.
    if (scene) {
        EXPECT_TRUE(scene->needGoBack());
    }
    Advance(3);
    EXPECT_EQ(Current(), SceneType::Player);
    EXPECT_EQ(SceneLeaveGuard::Current(), nullptr);
}

TEST_F(VikingSceneTest, TheEventsEndDuringASpinLeavesOnceAfterItSettles) {
    const int64_t now = LoginManager::Instance().getServerTime();
    // The end lies 8 seconds ahead: entering uses 6 of them, so the spin starts with about 2 left
    // and the event ends while it waits.
    json::object config =
        testing::EventConfig(testing::kVikingId, 21, "viking_quest", 0, now + 8000);
    for (const auto& [k, v] : testing::VikingConfig())
        config[k] = v;
    ActivityManager::Instance().updateOneActivity(testing::VikingRecord(), false);
    ActivityManager::Instance().createOneActivity(config);
    VikingScene* scene = Enter();
    ASSERT_NE(scene, nullptr);
    VikingSceneController* controller = scene->vikingSceneController();
    ASSERT_NE(controller, nullptr);
    // Taken after Enter, which has already entered the island once.
    const int before = islandEntered;
    controller->spinController()->Spin();
    Advance(6);  // the event is over; the spin still waits for its answer
    EXPECT_EQ(Current(), SceneType::Viking);
    ASSERT_TRUE(Reply(kSpin, R"({"type":"S2CQuestSpin","errorCode":0,"seq":1,"spinResult":
        {"item":{"itemType":300,"itemCount":0},"bet":1000,"targetIndices":[3,3,0],
         "symbolIds":[2105,2105,2105],"reelsId":3}})"));
    Advance(10);
    EXPECT_EQ(Current(), SceneType::Player);
    EXPECT_EQ(islandEntered, before + 1) << "one way back, not one per clock tick";
}

}  // namespace
}  // namespace tolvaro
