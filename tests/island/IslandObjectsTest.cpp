/*
 * Drives the player's island together with its drawn objects and checks what ends up on screen:
 * building pictures, smoke, price tags, tap targets and the hammer animation. The fixture starts
 * an island from five building values and hands it an island object; a test then calls the
 * manager, answers the newest request with JSON and moves the clock with Advance before it looks
 * at the nodes. The manager and the profile singleton carry the state between these steps, so the
 * order of call, Reply and Advance decides what each check sees.
 */
#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "core/SceneSwitcher.h"
#include "data/ConfigManager.h"
#include "data/ResManager.h"
#include "data/TableManager.h"
#include "engine/Node.h"
#include "engine/ui/Input.h"
#include "events/ActivityParams.h"
#include "events/ActivityType.h"
#include "events/EventTestSupport.h"
#include "island/BuildAnimController.h"
#include "island/BuildAnimManager.h"
#include "island/BuildingController.h"
#include "island/IslandController.h"
#include "island/IslandServices.h"
#include "island/IslandUpgradeItem.h"
#include "island/PlayerIslandManager.h"
#include "island/PlayerIslandTestSupport.h"
#include "merge/QKEquipGetPopupController.h"
#include "profile/HProfileManager.h"
#include "ui/AudioManager.h"
#include "ui/EffectManager.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

class IslandObjectsTest : public testing::FiveLevelIslandTest {
  protected:
    // The player's island, drawn from its object.
    PlayerIslandManager& Start(std::vector<int32_t> buildings, int64_t coins = 10000) {
        // Hides the base Start and builds on it: the base sets up the manager, and InitIsland then
        // gives it the object to draw. The values are listed by building type, so index 2 is type
        // 2.
        PlayerIslandManager& m = FiveLevelIslandTest::Start(std::move(buildings), coins);
        m.InitIsland(&testing::MakeIslandObject());
        return m;
    }
    // Dereferences the lookup directly, so type must be one that the island has, 0 to 4.
    BuildingController& Building(int32_t type) const { return *manager->GetBuildingCtrl(type); }
    // Returns the first picture that is active inside an active level; a level node that is active
    // with both pictures off is passed over. Null means that nothing stands, as at level 0.
    static Node* Shown(BuildingController& bc) {
        for (BuildingLevelController* l : bc.levelCtrls()) {
            if (!l->node().activeSelf())
                continue;
            if (l->normalObj->activeSelf())
                return l->normalObj.Get();
            if (l->damagedObj->activeSelf())
                return l->damagedObj.Get();
        }
        return nullptr;
    }
    // Joins the level node's name and the picture's name, and turns a missing picture into a
    // string as well, so that an empty plot can be compared like the others.
    static std::string Picture(BuildingController& bc) {
        Node* n = Shown(bc);
        return n ? n->parent()->name() + "/" + n->name() : "none";
    }
    // Answers the newest build request.
    void Reply(std::string_view extra) { PlayerIslandTest::Reply(Last(), extra); }
    // Looks at direct children alone. A node marked for destruction can still hang under its
    // parent, so it is left out and a hammer that has ended is not counted.
    static int BuildAnims(Node& under) {
        int n = 0;
        for (size_t i = 0; i < under.childCount(); ++i) {
            Node& c = *under.GetChild(i);
            n += c.name() == BuildAnimManager::BUILD_ANIM_OBJ_NAME && !c.IsDestroying();
        }
        return n;
    }
};

// A building value above 10 means damaged, with the level in the remainder: 13 is level 3 damaged
// and 11 is level 1 damaged, while 5 is an intact level 5.
TEST_F(IslandObjectsTest, EachBuildingShowsItsLevelAndDamagedLevelsOfTwoAndUpSmoke) {
    PlayerIslandManager& m = Start({0, 1, 13, 11, 5});
    EXPECT_EQ(Picture(Building(0)), "none");  // level 0: nothing stands yet
    EXPECT_EQ(Picture(Building(1)), "level1/normal");
    EXPECT_EQ(Picture(Building(2)), "level3/damaged");
    EXPECT_EQ(Picture(Building(3)), "level1/damaged");
    EXPECT_EQ(Picture(Building(4)), "level5/normal");
    // Only the damaged level-3 nature smokes; a damaged level 1 does not.
    EXPECT_EQ(m.SmokeCount(), 1);
    // The smoke hangs as the first child of the damaged picture, so it is found through the
    // picture on show.
    Node* smoke = Shown(Building(2))->GetChild(0);
    ASSERT_NE(smoke, nullptr);
    EXPECT_NEAR(smoke->transform().position.y, 2.4f * 0.25f, 1e-4);
    EXPECT_FLOAT_EQ(smoke->transform().scale.x, 1);
    m.RefreshBuildings();
    EXPECT_EQ(m.SmokeCount(), 1) << "a redraw keeps one smoke";

    // Repairing it returns the smoke.
    m.FixBuilding(2);
    // The repair takes 80 of the starting 10000 coins and leaves 9920. The level stays 3, because
    // a repair clears the damage without adding a level.
    Reply(R"(,"fixFlag":1,"buildingLevel":3,"costCoins":80,"coins":9920,"addedStars":1)");
    Advance(PlayerIslandManager::kBuildAnimSeconds + 0.1);
    EXPECT_EQ(Picture(Building(2)), "level3/normal");
    EXPECT_EQ(m.SmokeCount(), 0);
}

// The price belongs to the next step and the lit stars to what already stands: type 0 at level 2
// asks 300 with 2 stars lit. Type 2 holds 15, level 5 damaged, so its tag offers the repair with 4
// lit.
TEST_F(IslandObjectsTest, PriceTagsShowTheNextStepStarsAndHideAtTheTop) {
    PlayerIslandManager& m = Start({2, 5, 15, 0, 1});
    struct Case {
        int32_t type;
        bool shown;
        std::string price;
        int lit;
        bool fix;
    } cases[] = {
        {0, true, "300", 2, false}, {1, false, "", 5, false},  // the island's top level, intact
        {2, true, "100", 4, true},  // the same level damaged: the repair, one star less
        {3, true, "130", 0, false}, {4, true, "240", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        IslandUpgradeItem* tag = Building(c.type).UpgradeItem();
        ASSERT_NE(tag, nullptr);
        EXPECT_EQ(tag->node().parent(), m.IslandCanvas());
        EXPECT_EQ(tag->node().activeSelf(), c.shown);
        if (!c.shown)
            continue;
        EXPECT_EQ(tag->priceLabel->text, c.price);
        EXPECT_EQ(tag->fixImage->activeSelf(), c.fix);
        EXPECT_EQ(tag->upgradeImage->activeSelf(), !c.fix);
        int lit = 0;
        for (size_t i = 0; i < tag->starNode->childCount(); ++i)
            lit += tag->starNode->GetChild(i)->Find("fg")->activeSelf();
        EXPECT_EQ(lit, c.lit);
        // Beside the building, a little to the right.
        EXPECT_NEAR(WorldPosition(tag->node()).x, WorldPosition(Building(c.type).node()).x + 0.2f,
                    1e-4);
    }
    // A tap on the damaged building's tag repairs it.
    Node* button = &Building(2).UpgradeItem()->node();
    ASSERT_TRUE(Input::Tap(*button)) << Input::LastMiss();
    Step(0);
    ASSERT_NE(Last(), nullptr);
    // Type 2 with fixFlag 1 shows that the tag asked for a repair and not for an upgrade.
    EXPECT_EQ(json::AsInt32(Last()->body.at("buildingType")), 2);
    EXPECT_EQ(json::AsInt32(Last()->body.at("fixFlag")), 1);
    EXPECT_TRUE(Building(2).animFlag);
}

TEST_F(IslandObjectsTest, AChestPopupOpenedOverTheIslandTakesTheTapsOverItsPriceTags) {
    // The UI is up before the island is drawn, as from the client's start.
    UIManager::Instance();
    Start({0, 1, 2, 3, 4});
    Item chest(ItemType::EquipWoodenChest, 1, 1);
    chest.items = std::vector<Item>{Item(ItemType::Equip, 1, 1)};
    QKEquipGetPopupController* popup =
        QKEquipGetPopupController::createAndPopup(chest, Vector3{}, nullptr);
    ASSERT_NE(popup, nullptr);
    // Half a second brings the popup to stage 1, the stage in which the tap on its background
    // further down takes effect.
    Advance(0.5);
    ASSERT_EQ(popup->_stage, 1);
    for (int32_t type = 0; type < 5; ++type) {
        SCOPED_TRACE(type);
        IslandUpgradeItem* tag = Building(type).UpgradeItem();
        ASSERT_NE(tag, nullptr);
        // The tap has to fail and the miss has to name the popup's Bg. Checking the failure alone
        // would also accept a tag that cannot be hit for some other reason.
        EXPECT_FALSE(Input::Tap(tag->node()));
        EXPECT_NE(Input::LastMiss().find(popup->node().name() + "/Bg"), std::string::npos)
            << Input::LastMiss();
    }
    EXPECT_TRUE(Input::Tap(popup->bg->node())) << Input::LastMiss();
    // Neither the five blocked taps nor the one that the popup took sent a build request.
    EXPECT_EQ(Last(), nullptr);
    EXPECT_NE(popup->_stage, 1);
}

// Names the panel on show, as the player scene does.
class ShownScene : public SceneSwitcher {
  public:
    void SwitchTo(SceneType, const Args&) override {}
    void SwitchBack() override {}
    IScene* GetCurrScene() const override { return nullptr; }
    IScene* GetPrevScene() const override { return nullptr; }
    std::string getShowSceneName() const override { return name; }
    // Tests change this to put another panel on show. The scene getters return null, so the name
    // is all that this class tells.
    std::string name = "island";
};

// The tags follow the island mania: its end redraws them at full price, and so does a coin
// change while the island panel shows.
TEST_F(IslandObjectsTest, TagsDropTheDiscountWhenItsEventEndsOrTheCoinsChangeOnTheIsland) {
    Start({2, 5, 15, 0, 1});
    IslandUpgradeItem& tag = *Building(0).UpgradeItem();
    ShownScene scenes;
    // Leaves the tag with an outdated discount: the event opens, a refresh draws 300 less 30
    // percent as 210, and the event closes with no redraw. A later change back to 300 therefore
    // proves that the trigger under test redrew the tag.
    auto discounted = [] {
        testing::OpenEvent(
            19, 19, "island_mania",
            {{"discountConfig", {{"discountPercent", 30}, {"buildingTypes", {0, 1, 2, 3, 4}}}}});
        EventManager::Instance().TriggerEvent(EventManager::Keys::RefreshQuickBuild);
        testing::CloseEvent(19);
    };
    discounted();
    ASSERT_EQ(tag.priceLabel->text, "210");
    ActivityIdParam ended;
    ended.activityId = 19;
    ended.activityType = ActivityType::ISLAND_MANIA;
    EventManager::Instance().TriggerEvent(EventManager::Keys::ActivityEnd, &ended);
    EXPECT_EQ(tag.priceLabel->text, "300");

    int64_t coins = 20000;
    for (const char* shown : {"slot", "island"}) {
        SCOPED_TRACE(shown);
        discounted();
        scenes.name = shown;
        // The amount rises by one each round, so it is a real change both times. With slot on show
        // the tag keeps 210; with island it is redrawn at 300.
        HProfileManager::Instance().SetCoins(++coins);
        EXPECT_EQ(tag.priceLabel->text, scenes.name == "island" ? "300" : "210");
    }
}

// At 1,000,000,000 the frame and the label both grow by 36, while 999,999,999 still fits the short
// frame. The origin price is worked back from the discounted one, 800 / (1 - 0.20) = 1,000; at 100
// percent that division has no result, and the tag shows 0.
TEST_F(IslandObjectsTest, TheLongFrameStartsAtOneBillionAndTheDiscountShowsTheOriginPrice) {
    Start({0, 0, 0, 0, 0});
    IslandUpgradeItem& tag = *Building(0).UpgradeItem();
    struct Case {
        int64_t price;
        int percent;
        float width, labelWidth, backHeight;
        std::string origin;  // empty: hidden
    } cases[] = {
        {999'999'999, 0, 148, 112, 66, ""},
        {1'000'000'000, 0, 184, 148, 66, ""},
        {800, 20, 148, 112, 90, "1,000"},
        {0, 100, 148, 112, 90, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        // The island mania discounts this building's type while it is open.
        const int32_t type = static_cast<int32_t>(Building(0).Data().Type);
        testing::OpenEvent(
            19, 19, "island_mania",
            {{"discountConfig", {{"discountPercent", c.percent}, {"buildingTypes", {type}}}}});
        tag.refresh(c.price, 0, false);
        EXPECT_FLOAT_EQ(tag.rootNode->transform().size.x, c.width);
        EXPECT_FLOAT_EQ(tag.priceLabel->node().transform().size.x, c.labelWidth);
        EXPECT_FLOAT_EQ(tag.backNode->transform().size.y, c.backHeight);
        EXPECT_EQ(tag.originPrice->node().activeSelf(), !c.origin.empty());
        if (!c.origin.empty()) {
            EXPECT_EQ(tag.originPrice->text, c.origin);
        }
    }
}

// The reply arrives after 0.2 s, yet the change waits for the hammer. The clock adds up to 1.45 s
// at full size, 1.7 s shrinking, 1.95 s with the new picture, 2.85 s still building and 2.95 s
// done.
TEST_F(IslandObjectsTest, AQuickReplyStillShowsTheHammerForItsMinimum) {
    PlayerIslandManager& m = Start({0, 0, 0, 0, 0});
    m.OnFixOrShowShop(0);  // quick building is closed: nothing
    m.UpgradeBuilding(0);
    Step(0);
    EXPECT_EQ(BuildAnims(m.node()), 1);
    EXPECT_TRUE(Building(0).animFlag);
    Advance(0.2);
    Reply(R"(,"buildingLevel":1,"costCoins":100,"coins":9900,"addedStars":2)");
    EXPECT_EQ(Picture(Building(0)), "none") << "the change waits for the hammer";
    Advance(1.25);
    EXPECT_FLOAT_EQ(Building(0).node().transform().scale.x, 1);
    Advance(0.25);  // 1.7 s in: shrinking
    EXPECT_LT(Building(0).node().transform().scale.x, 1);
    Advance(0.25);  // past the middle of the change
    EXPECT_EQ(Picture(Building(0)), "level1/normal");
    // The 2 added stars do not come with the picture: the profile still holds 5 here and has 7
    // once the build is over.
    EXPECT_EQ(HProfileManager::Instance().Stars(), 5);
    Advance(0.9);  // 2.85 s in
    EXPECT_TRUE(m.IsBuildIng());
    Advance(0.1);
    EXPECT_FALSE(m.IsBuildIng());
    EXPECT_EQ(HProfileManager::Instance().Stars(), 7);
    EXPECT_FLOAT_EQ(Building(0).node().transform().scale.x, 1);
    Step(0);
    EXPECT_EQ(BuildAnims(m.node()), 0);
}

// One error reply ends the hammers of both builds without waiting for their minimum time. The
// change still plays but ends on the earlier pictures, level 1 for type 0 and an empty plot for
// type 1.
TEST_F(IslandObjectsTest, AFailureStopsTheHammerAtOnceAndKeepsTheOldPicture) {
    PlayerIslandManager& m = Start({1, 0, 0, 0, 0});
    m.UpgradeBuilding(0);
    m.UpgradeBuilding(1);
    Step(0);
    EXPECT_EQ(BuildAnims(m.node()), 2);
    Advance(0.2);
    Reply(R"(,"errorCode":71)");
    Step(0);
    EXPECT_EQ(BuildAnims(m.node()), 0);
    EXPECT_FALSE(m.IsBuildIng());
    Advance(0.2);
    EXPECT_LT(Building(0).node().transform().scale.x, 1) << "the change plays at once";
    Advance(0.7);
    EXPECT_EQ(Picture(Building(0)), "level1/normal");
    EXPECT_EQ(Picture(Building(1)), "none");
    EXPECT_FLOAT_EQ(Building(0).node().transform().scale.x, 1);
    EXPECT_EQ(HProfileManager::Instance().Coins(), 10000);
}

// Both callbacks have to run even when there is nothing to end, or a caller waiting for the second
// one would never go on. No time passes in this test, so they run inside EndAnim itself.
TEST_F(IslandObjectsTest, EndingAnAnimationThatIsNotThereStillFinishes) {
    Start({0, 0, 0, 0, 0});
    BuildAnimManager anims;
    int begun = 0, finished = 0;
    // Before any animation began, and for a type whose queue is empty.
    anims.EndAnim(
        Building(1), true, [&] { ++begun; }, [&] { ++finished; });
    anims.BeginAnim(manager->node(), Building(0));
    anims.EndAnim(
        Building(1), true, [&] { ++begun; }, [&] { ++finished; });
    EXPECT_EQ(begun, 2);
    EXPECT_EQ(finished, 2);
    // Animations are counted by building type, so ending type 1 leaves the one of type 0 running.
    EXPECT_EQ(anims.Running(0), 1u);
    anims.EndAnim(
        Building(0), false, [&] { ++begun; }, [&] { ++finished; });
    EXPECT_EQ(finished, 3);
    EXPECT_EQ(anims.Running(0), 0u);
}

}  // namespace
}  // namespace tolvaro
