/*
 * Plays a new player's guided start on island 1: welcome, first house, star, name, then on to the
 * slot. Enter sets the profile and brings up scene, island and HUD; BuildTheHouse then taps
 * through the welcome and sends the first build, which a test answers with Reply or lets time out.
 * Progress is read in three places: the finished steps, the guide keys sent to the server and the
 * held analytics. The tests also watch whether input is held, because a build that ends badly must
 * not leave the player locked out.
 */
#include "island/IslandGuide.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/LocalStorage.h"
#include "engine/Node.h"
#include "engine/SceneLoader.h"
#include "engine/ui/Input.h"
#include "engine/ui/Widgets.h"
#include "hud/TopUIController.h"
#include "island/BuildingController.h"
#include "island/IslandController.h"
#include "island/IslandUpgradeItem.h"
#include "island/PlayerIslandManager.h"
#include "island/PlayerIslandTestSupport.h"
#include "island/PlayerScene.h"
#include "profile/HProfileManager.h"
#include "social/QKSetAvatarController.h"
#include "support/HeldAnalytics.h"
#include "support/TutorialSupport.h"
#include "ui/GuideDialogController.h"
#include "ui/GuideStep.h"
#include "ui/GuideUtil.h"
#include "ui/HudServices.h"
#include "ui/UIGuider.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

constexpr const char* kGuideRoute = "logic.logicHandler.setGuideFinish";

// A player on island 1 entering the player scene, with its HUD, against the fake connection.
class IslandGuideTest : public testing::FiveLevelIslandTest {
  protected:
    void SetUp() override {
        FiveLevelIslandTest::SetUp();
        // The player scene opens its HUD as the composition has it do.
        islandServices().openHud = &TopUIController::OpenOverPlayerScene;
    }
    void TearDown() override {
        hudServices() = {};
        // The scene goes before the base fixture, which takes down what the scene was built on.
        scene.reset();
        FiveLevelIslandTest::TearDown();
    }

    // The player "p1" with these buildings and coins enters the player scene; the HUD moves
    // the panels as the composition lets it.
    void Enter(std::vector<int32_t> buildings, int64_t coins = 10000, std::string fbId = {}) {
        HProfile p;
        p._id = "p1";
        p.name = "Guest 7";
        p.fbId = std::move(fbId);
        p.coins = coins;
        p.stars = 5;
        p.spins = 50;
        p.island = Island{1, "isle_1", 0, std::move(buildings)};
        HProfileManager::Instance().ForTests().profile = p;
        // Starts with no step reported as finished, so the profile's buildings decide where the
        // guide begins.
        GuideUtil::InitFinishedGuides({});
        scene->OnPrepareEnter({});
        manager = scene->getPlayerIslandManager();
        ASSERT_NE(manager, nullptr);
        // The manager can be fetched once OnPrepareEnter has run, and it gets its island before
        // OnEnter, so the scene starts with the buildings in place.
        manager->InitIsland(&testing::MakeIslandObject());
        scene->OnEnter(nullptr);
    }
    static GuideDialogController& Dialog() {
        return *UIGuider::Instance().GetOrCreateDialogGuide();
    }
    static bool DialogShown() { return Dialog().node().activeSelf(); }
    // The dialog is answered by a tap on its mask, not on a button.
    static bool TapOk() { return Input::Tap(Dialog().mask->node()); }
    static bool InputHeld() { return !UIManager::Instance().canTouchPanel(); }
    // A building without a tag counts as not shown.
    static bool TagShown(PlayerIslandManager& m, int32_t type) {
        IslandUpgradeItem* tag = m.GetBuildingCtrl(type)->UpgradeItem();
        return tag && tag->node().activeSelf();
    }
    // One message may carry several keys; they are joined in sending order, so a test can compare
    // the whole sequence.
    std::vector<std::string> GuideKeysSent() const {
        std::vector<std::string> keys;
        for (const auto& n : connector->notifies)
            if (n.route == kGuideRoute)
                for (const auto& k : n.body.at("guideKeys").as_array())
                    keys.emplace_back(k.as_string().c_str());
        return keys;
    }
    // Taps inside the hole that the mask opened over the house.
    bool TapHouse() {
        // Taps a point on the screen rather than a node, so the mask has its say in whether the
        // tap gets through. The house must have its tag, as its position is read from it.
        const Vector3 at = WorldPosition(manager->GetBuildingCtrl(0)->UpgradeItem()->node());
        return Input::TapAt({at.x, at.y});
    }
    // The welcome's OK and the tap on the house: the first build leaves.
    void BuildTheHouse() {
        // A failed assertion here ends this helper and not the test, so callers check
        // HasFatalFailure before going on.
        Advance(1);
        ASSERT_TRUE(DialogShown()) << "no welcome";
        ASSERT_TRUE(TapOk()) << Input::LastMiss();
        ASSERT_TRUE(TapHouse()) << Input::LastMiss();
        ASSERT_NE(Last(), nullptr) << "the tap on the house builds it";
    }

    std::unique_ptr<PlayerScene> scene = std::make_unique<PlayerScene>();
};

TEST_F(IslandGuideTest, ANewPlayerIsWelcomedBuildsTheHouseSeesTheStarAndChoosesAName) {
    Enter({0, 0, 0, 0, 0});
    EXPECT_EQ(scene->ShownPanel(), PanelEnum::Island) << "a new player starts on the island";
    for (int32_t type = 1; type < 5; ++type)
        EXPECT_FALSE(TagShown(*manager, type)) << "only the house can be built: " << type;
    EXPECT_TRUE(TagShown(*manager, 0));

    BuildTheHouse();
    if (HasFatalFailure())
        return;
    // The tap ends the shop step before any answer comes; the building step waits for the server.
    EXPECT_TRUE(GuideUtil::IsGuideFinished(GuideStep::IslandShop));
    EXPECT_TRUE(InputHeld()) << "nothing else is touched while the first building rises";
    EXPECT_FALSE(GuideUtil::IsGuideFinished(GuideStep::FirstBuilding));

    // Matches Enter's default balance: 10000 - 100 = 9900, with the house going from level 0 to 1.
    Reply(Last(), R"(,"buildingLevel":1,"costCoins":100,"addedStars":1,"coins":9900)");
    Advance(PlayerIslandManager::kBuildAnimSeconds + 0.5);
    EXPECT_FALSE(InputHeld());
    EXPECT_TRUE(GuideUtil::IsGuideFinished(GuideStep::FirstBuilding));
    ASSERT_TRUE(DialogShown()) << "the star counter is explained";
    GuideMaskController* mask = UIGuider::Instance().GetOrCreateMaskGuide();
    ASSERT_NE(mask->shown(), nullptr) << "a circle around the star counter";
    EXPECT_EQ(mask->shown(), mask->circleMask.Get());

    ASSERT_TRUE(TapOk()) << Input::LastMiss();
    EXPECT_TRUE(GuideUtil::IsGuideFinished(GuideStep::Star));
    EXPECT_EQ(mask->shown(), nullptr);
    auto* avatar = SceneLoader::FindComponent<QKSetAvatarController>();
    ASSERT_NE(avatar, nullptr) << "a player without a social account chooses a name";
    // Saves what the popup already holds, as the test types no name.
    avatar->OnSave();
    Advance(1);
    EXPECT_FALSE(UIManager::Instance().ExistsUI<QKSetAvatarController>());
    EXPECT_TRUE(GuideUtil::IsGuideFinished(GuideStep::AvatarAndName));
    EXPECT_TRUE(DialogShown()) << "the HUD guides the player on to the slot";
    // Leaves the island panel and comes back, so the tags are read as they stand on a new visit.
    scene->switchToPanel(static_cast<int>(PanelEnum::Slot), false, 3);
    scene->switchToPanel(static_cast<int>(PanelEnum::Island), false, 2);
    for (int32_t type = 1; type < 5; ++type)
        EXPECT_TRUE(TagShown(*manager, type)) << "named, the player builds anything: " << type;

    EXPECT_EQ(GuideKeysSent(), (std::vector<std::string>{"guide_IslandShop", "guide_FirstBuilding",
                                                         "guide_Star", "guide_AvatarAndName"}));
    const std::vector<std::string> held = testing::HeldAnalyticsNames();
    std::vector<std::string> funnel;
    // A search that may match only at position 0 is a prefix test. Other events are dropped, and
    // the order of the rest is compared.
    for (const auto& name : held)
        if (name.rfind("qk_", 0) == 0 || name.rfind("new_guide_", 0) == 0)
            funnel.push_back(name);
    EXPECT_EQ(funnel, (std::vector<std::string>{"new_guide_build", "qk_3_text_begin", "qk_4_build",
                                                "new_guide_star", "qk_5_text_star",
                                                "new_guide_name", "qk_6_name"}));
}

TEST_F(IslandGuideTest, APlayerWithASocialAccountKeepsItsNameAndGoesOnToTheSlot) {
    // The social id is the one difference from the new player above: the name popup is skipped,
    // yet its step is finished and its event is still logged.
    Enter({0, 0, 0, 0, 0}, 10000, "fb-77");
    BuildTheHouse();
    if (HasFatalFailure())
        return;
    Reply(Last(), R"(,"buildingLevel":1,"costCoins":100,"addedStars":1,"coins":9900)");
    Advance(PlayerIslandManager::kBuildAnimSeconds + 0.5);
    ASSERT_TRUE(TapOk()) << Input::LastMiss();
    EXPECT_FALSE(UIManager::Instance().ExistsUI<QKSetAvatarController>());
    EXPECT_TRUE(GuideUtil::IsGuideFinished(GuideStep::AvatarAndName));
    EXPECT_TRUE(DialogShown()) << "the swipe dialog of the HUD";
    EXPECT_EQ(testing::LastHeldAnalytics().event_name, "qk_6_name");
}

// Every way the first build can end gives input back; only a built house ends the step.
TEST_F(IslandGuideTest, ARefusedOrLostFirstBuildGivesInputBackAndLeavesTheStepOpen) {
    struct Case {
        const char* what;
        std::string reply;  // empty: no answer within the time-out
    };
    for (const Case& c : {Case{"refused", R"(,"errorCode":5)"}, Case{"timed out", ""}}) {
        SCOPED_TRACE(c.what);
        Enter({0, 0, 0, 0, 0});
        BuildTheHouse();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(InputHeld());
        if (c.reply.empty())
            Advance(PlayerIslandManager::kRequestTimeout + 0.5);
        else
            Reply(Last(), c.reply);
        EXPECT_FALSE(InputHeld()) << "input is given back";
        EXPECT_FALSE(GuideUtil::IsGuideFinished(GuideStep::FirstBuilding));
        EXPECT_FALSE(GuideUtil::IsGuideFinished(GuideStep::Star)) << "no star without a build";
        // The fixture is used for both cases, so the UI, the scene and the island are taken down
        // by hand before the next Enter builds them again.
        UIManager::DestroySelf();
        scene.reset();
        Node::Destroy(manager->node());
        manager = nullptr;
        Advance(1);
        // Otherwise the next round's check for a sent build could be met by the old request.
        connector->requests.clear();
        // Finished steps are also stored on the device. The shop step ended in this round, and a
        // stored key could keep the next one from starting with the welcome.
        for (GuideStep step : AllGuideSteps())
            LocalStorage::DeleteKey(GuideKey(step), LocalStorage::Scope::Player);
        scene = std::make_unique<PlayerScene>();
    }
}

TEST_F(IslandGuideTest, AFirstBuildWithoutTheCoinsHoldsNoInput) {
    // 10 coins do not pay the 100 for the house. BuildTheHouse is not used here, since it expects
    // a request to leave.
    Enter({0, 0, 0, 0, 0}, 10);
    Advance(1);
    ASSERT_TRUE(TapOk()) << Input::LastMiss();
    ASSERT_TRUE(TapHouse()) << Input::LastMiss();
    EXPECT_EQ(Last(), nullptr);
    EXPECT_TRUE(GuideUtil::IsGuideFinished(GuideStep::IslandShop));
    // No request went out, so no answer would ever come to release the input.
    EXPECT_FALSE(InputHeld());
}

TEST_F(IslandGuideTest, APlayerWhoseHouseStandsEntersOnTheSlotPastTheNameStep) {
    Enter({1, 0, 0, 0, 0});
    EXPECT_EQ(scene->ShownPanel(), PanelEnum::Slot);
    EXPECT_TRUE(GuideUtil::IsGuideFinished(GuideStep::AvatarAndName));
    // This one key goes out on entering; the earlier steps are not reported for a house that
    // already stands.
    EXPECT_EQ(GuideKeysSent(), std::vector<std::string>{"guide_AvatarAndName"});
    scene->switchToPanel(static_cast<int>(PanelEnum::Island), false, 2);
    Advance(1);
    EXPECT_FALSE(DialogShown()) << "no welcome once the first building stands";
    // Type 3 is not the house, so its tag shows that the limit to the first building is gone.
    EXPECT_TRUE(TagShown(*manager, 3));
}

}  // namespace
}  // namespace tolvaro
