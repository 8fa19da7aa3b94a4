/*
 * Follows a voyage from outside its stage screen: whether its scene may be entered, how the
 * loading waits for the join, how the bank is paid after a quit, and how the icon and the archive
 * question lead back to a run. The fixture counts the VoyageOver events, which mark the moment a
 * run is done with. The result step reads what the quit's reply left in the voyage, so a quit has
 * to be answered before CheckVoyageResult is called. Each check step reports through a callback,
 * and the tests count those calls because a queue waits on them.
 */
#include "voyage/VoyageScene.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/VoyageWiring.h"
#include "app/checks/VoyageSteps.h"
#include "core/EventManager.h"
#include "core/SceneSwitcher.h"
#include "engine/ui/Widgets.h"
#include "model/JoinActivityParam.h"
#include "ui/UIPopupMaskController.h"
#include "voyage/VoyageMultiRewardController.h"
#include "voyage/VoyageTestSupport.h"
#include "voyage/VoyageTreasureArchiveController.h"

namespace tolvaro {
namespace {

using testing::kQuitRoute;
using testing::kVoyageId;

constexpr const char* kJoinRoute = "logic.activityHandler.joinActivity";

class VoyageSceneTest : public testing::VoyageTest {
  protected:
    // The listener captures this fixture and must not outlive it, so its connection is put into
    // the shared list of test connections and not dropped.
    void SetUp() override {
        VoyageTest::SetUp();
        InstallVoyageWiring();
        UIManager::Instance();
        testing::TestConnections() += EventManager::Instance().AddListener(
            EventManager::Keys::VoyageOver, [this](IEventParam*) { ++overs; });
    }
    // The voyage before its join: known to the registry, no record yet.
    static VoyageTreasureActivity& UnjoinedVoyage() {
        boost::json::object config =
            testing::EventConfig(kVoyageId, ActivityType::VoyageTreasure, "voyage_treasure");
        for (const auto& [key, value] : testing::VoyageConfig())
            config[key] = value;
        ActivityManager::Instance().createOneActivity(config);
        return *VoyageTreasureActivity::getVoyageTreasureActivity();
    }
    // A mask that does not exist yet counts as free input, so the helper can be asked at any point
    // of a test.
    static bool InputForbidden() {
        const auto* mask = UIManager::Instance().interactMask.Get();
        return mask && mask->isForbidTouch();
    }
    int overs = 0;
};

TEST_F(VoyageSceneTest, ScenesRefuseAVoyageThatCannotBePlayed) {
    // A missing voyage has a reason of its own, told apart from one that is known but has no
    // record of a join.
    EXPECT_EQ(VoyageScene::CannotEnterReason(nullptr), "activity is null");
    EXPECT_EQ(VoyageScene::CannotEnterReason(&UnjoinedVoyage()), "activity is not open");
    EXPECT_EQ(VoyageScene::CannotEnterReason(&Voyage(0)), "");
}

TEST_F(VoyageSceneTest, AJoinedVoyageLoadsWithoutAJoin) {
    Voyage(0);
    int done = 0;
    QKVoyageLoadingController::startLoading([&] { ++done; });
    EXPECT_TRUE(InputForbidden());
    // The bar needs 100 percent divided by its speed to fill; the half second on top allows for
    // the last steps.
    Advance(100.0 / QKVoyageLoadingController::kFinishPercentPerSecond + 0.5);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Sent(kJoinRoute), 0u);
    EXPECT_FALSE(InputForbidden());
    EXPECT_EQ(QKVoyageLoadingController::Current(), nullptr);
}

TEST_F(VoyageSceneTest, TheLoadingWaitsForTheVoyagesJoinAndNotForever) {
    testing::WriteShippedEventBundle("voyage_treasure");
    // The bundle of the box among its prizes, which the join waits for too.
    testing::WriteBundle(std::filesystem::path(ResUtil::PersistDataPath()) / "Box" / "box_2.bdl",
                         {{"box_2.json", R"({"name":"box_2"})"}});
    UnjoinedVoyage();
    int done = 0;
    QKVoyageLoadingController::startLoading([&] { ++done; });
    // Half a second is enough for the join to be sent, and its reply never comes in this test.
    // Only the event or the limit can therefore end the wait.
    Advance(0.5);
    ASSERT_NE(QKVoyageLoadingController::Current(), nullptr);
    EXPECT_TRUE(QKVoyageLoadingController::Current()->waitingForJoin());
    EXPECT_EQ(Sent(kJoinRoute), 1u);

    // The join event carries the ids it is about. The loading must look for the voyage's id in
    // that list and not take any join as its own.
    joinActivityParam other;
    other.activityIdList = {9001};
    EventManager::Instance().TriggerEvent(EventManager::Keys::JoinActivity, &other);
    Advance(5);
    EXPECT_EQ(done, 0) << "another event's join leaves the loading waiting";
    EXPECT_TRUE(InputForbidden());

    // Time already spent waiting is not subtracted, so the limit is passed wherever the count
    // began. The callback still runs and the input is freed; otherwise a lost reply would leave
    // the player behind the mask.
    Advance(QKVoyageLoadingController::kJoinTimeoutSeconds + 3);
    EXPECT_EQ(done, 1) << "the wait ends; the scene then finds the voyage unjoined";
    EXPECT_FALSE(InputForbidden());
    EXPECT_EQ(VoyageScene::CannotEnterReason(VoyageTreasureActivity::getVoyageTreasureActivity()),
              "activity is not open");
}

TEST_F(VoyageSceneTest, TheVoyagesJoinEndsTheLoading) {
    UnjoinedVoyage();
    int done = 0;
    QKVoyageLoadingController::startLoading([&] { ++done; });
    Advance(0.5);
    // The event is raised by hand, with no reply from the server, to show that the event itself is
    // what the loading listens to.
    joinActivityParam joined;
    joined.activityIdList = {kVoyageId};
    EventManager::Instance().TriggerEvent(EventManager::Keys::JoinActivity, &joined);
    Advance(2.5);
    EXPECT_EQ(done, 1);
}

TEST_F(VoyageSceneTest, TheResultStepPaysTheBankOnceThenForgetsTheRun) {
    VoyageTreasureActivity& voyage = Voyage(3);
    // The empty callback is enough here, since the rewards are taken from the voyage later. The
    // reply lists two lots of coins, 700 + 300, which together bring the purse from 1,000 to
    // 2,000.
    voyage.quitActivity(VoyageTreasureActivity::QuitType::GiveUp, [] {});
    ASSERT_TRUE(Reply(kQuitRoute, R"({"type":"S2CQuitVoyage","errorCode":0,
        "items":[{"itemType":0,"itemCount":700},{"itemType":0,"itemCount":300}]})"));
    int nexts = 0;
    CheckVoyageResult([&] { ++nexts; });
    // The run is forgotten as soon as the pay-out opens, before anything is collected. A second
    // visit during the popup therefore finds no voyage to pay from, and the popup has to pay from
    // the items it was given.
    EXPECT_EQ(VoyageTreasureActivity::getVoyageTreasureActivity(), nullptr);
    auto* popup = UIManager::Instance().FindUI<VoyageMultiRewardController>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(overs, 0);
    // The pay-out ignores taps during its first second, so the collect has to come after it.
    Advance(1.1);
    popup->onClickCollect();
    Advance(10);
    EXPECT_EQ(HProfileManager::Instance().Coins(), 2000);
    // The queue goes on and VoyageOver is raised after the collect, once each, so whatever listens
    // sees the coins already paid.
    EXPECT_EQ(nexts, 1);
    EXPECT_EQ(overs, 1);

    // The second call has no voyage to look at. It must still call back, or the queue behind it
    // would stop.
    CheckVoyageResult([&] { ++nexts; });
    EXPECT_EQ(nexts, 2) << "nothing left to pay";
    EXPECT_EQ(overs, 1);
    EXPECT_EQ(HProfileManager::Instance().Coins(), 2000);
}

TEST_F(VoyageSceneTest, WithoutRewardsOnlyARunThatWasQuitIsForgotten) {
    // Three runs go through the same step. This one was quit by a death and brings nothing, so
    // there is no popup: the step calls back at once, raises VoyageOver and forgets the run.
    VoyageTreasureActivity& lost = Voyage(0);
    lost.quitActivity(VoyageTreasureActivity::QuitType::Death, [] {});
    ASSERT_TRUE(Reply(kQuitRoute, R"({"type":"S2CQuitVoyage","errorCode":0,"items":[]})"));
    int nexts = 0;
    CheckVoyageResult([&] { ++nexts; });
    EXPECT_EQ(nexts, 1);
    EXPECT_EQ(overs, 1);
    EXPECT_EQ(VoyageTreasureActivity::getVoyageTreasureActivity(), nullptr);

    // This run was never quit. The lack of rewards alone must not be taken for an end.
    VoyageTreasureActivity& waiting = Voyage(2);
    CheckVoyageResult([&] { ++nexts; });
    EXPECT_EQ(nexts, 2);
    EXPECT_EQ(VoyageTreasureActivity::getVoyageTreasureActivity(), &waiting)
        << "a run not yet played is not lost by a visit to another scene";

    VoyageTreasureActivity& refused = Voyage(2);
    refused.quitActivity(VoyageTreasureActivity::QuitType::GiveUp, [] {});
    // The first request and each retry are refused, hence one more reply than kQuitRetries. Only
    // then has the voyage stopped asking, with its quit still not taken.
    for (int i = 0; i <= VoyageTreasureActivity::kQuitRetries; ++i)
        ASSERT_TRUE(Reply(kQuitRoute, R"({"type":"S2CQuitVoyage","errorCode":8})"));
    CheckVoyageResult([&] { ++nexts; });
    EXPECT_EQ(nexts, 3);
    EXPECT_EQ(VoyageTreasureActivity::getVoyageTreasureActivity(), &refused)
        << "kept for the next visit";
}

// Where the voyage's icon takes the player.
class RecordingSwitcher : public SceneSwitcher {
  public:
    void SwitchTo(SceneType sceneType, const Args&) override { switched.push_back(sceneType); }
    void SwitchBack() override {}
    IScene* GetCurrScene() const override { return nullptr; }
    IScene* GetPrevScene() const override { return nullptr; }
    std::string getShowSceneName() const override { return "slot"; }
    std::vector<SceneType> switched;
};

TEST_F(VoyageSceneTest, AJoinedRunHasAnIconThatSailsToIt) {
    testing::WriteShippedEventBundle("voyage_treasure");
    VoyageTreasureActivity& voyage = Voyage(0);
    // The recorder stands in for the scene change, so the press can be checked by its target
    // alone.
    RecordingSwitcher scenes;
    Node& column = Node::Create("Column");
    Node* icon = voyage.createEntrance(column);
    ASSERT_NE(icon, nullptr);
    // The red dot is shown although nothing has been played yet.
    EXPECT_TRUE(icon->Find("redDotImage")->activeSelf());
    icon->GetComponent<Button>()->Press();
    EXPECT_EQ(scenes.switched, (std::vector<SceneType>{SceneType::Voyage}));
}

TEST_F(VoyageSceneTest, TheArchiveAsksAboutAJoinedRunAndTheFirstTapDecides) {
    Voyage(0);
    // A list keeps both the number of the answers and their values. False lets the queue continue
    // and true would drop the rest of it.
    std::vector<bool> answers;
    CheckVoyageArchive([&](bool dropRest) { answers.push_back(dropRest); });
    auto* archive = UIManager::Instance().FindUI<VoyageTreasureArchiveController>();
    ASSERT_NE(archive, nullptr) << "nothing played yet, still asked about";
    EXPECT_TRUE(answers.empty());
    // Both taps come before the quit is answered, while the first one is still being worked on.
    // The second must neither send the player to the voyage nor add an answer.
    archive->onGiveUp();
    archive->onPlayOn();  // the first tap decides
    ASSERT_EQ(Sent(kQuitRoute), 1u);
    EXPECT_EQ(LastSent(kQuitRoute)->body.at("reason").as_int64(), 4);
    ASSERT_TRUE(Reply(kQuitRoute, R"({"type":"S2CQuitVoyage","errorCode":0,"items":[]})"));
    Advance(1);
    EXPECT_EQ(answers, (std::vector<bool>{false})) << "given up: the queue goes on";

    // Once the event is closed the step answers by itself and at once, so the list grows without a
    // tap.
    testing::CloseEvent(kVoyageId);
    CheckVoyageArchive([&](bool dropRest) { answers.push_back(dropRest); });
    EXPECT_EQ(UIManager::Instance().FindUI<VoyageTreasureArchiveController>(), nullptr);
    EXPECT_EQ(answers, (std::vector<bool>{false, false})) << "a closed voyage is not asked about";
}

}  // namespace
}  // namespace tolvaro
