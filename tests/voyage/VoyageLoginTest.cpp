/*
 * Runs the queue of checks that follows a login up to its question about a running voyage and
 * follows what each answer does to the rest of the queue. StartLogin answers the requests that
 * come before the question; the test then taps the popup. Playing on switches to the voyage's
 * scene and drops the remaining checks, while giving up holds the queue until the quit is answered
 * and then lets it continue. The pet unlock popup serves as the sign that the queue went on, and
 * loginEnds counts how often it finished.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/VoyageWiring.h"
#include "app/checks/CheckManager.h"
#include "core/SceneSwitcher.h"
#include "pets/QKPetUnlockController.h"
#include "profile/HProfileManager.h"
#include "voyage/VoyageTestSupport.h"
#include "voyage/VoyageTreasureArchiveController.h"

namespace tolvaro {
namespace {

using testing::kQuitRoute;
using testing::kVoyageId;

// Where the popup's play-on takes the player.
class RecordingSwitcher : public SceneSwitcher {
  public:
    void SwitchTo(SceneType sceneType, const Args&) override { switched.push_back(sceneType); }
    void SwitchBack() override {}
    IScene* GetCurrScene() const override { return nullptr; }
    IScene* GetPrevScene() const override { return nullptr; }
    std::string getShowSceneName() const override { return "slot"; }
    std::vector<SceneType> switched;
};

// The stage and the answer are crossed in four cases, so that a run with nothing played is shown
// to be treated like a begun one.
struct LoginCase {
    const char* name;
    int32_t stage;  // 0: joined, nothing played yet
    bool playOn;
};

// The test framework finds this operator through the type's namespace and prints the case's name
// in a failure instead of its raw bytes.
std::ostream& operator<<(std::ostream& out, const LoginCase& c) {
    return out << c.name;
}

// The after-login checks of a player on the pets' island, whose pet unlock comes after the
// voyage's question: it shows only when the queue goes on past the voyage.
class VoyageLoginTest : public testing::VoyageTest {
  protected:
    // The base set-up comes first, since the wiring and the island are laid over the state it
    // makes. Island 4 has to stay below the 5 used by the out-of-reach test.
    void SetUp() override {
        VoyageTest::SetUp();
        InstallVoyageWiring();
        UIManager::Instance();
        HProfileManager::Instance().SetIslandId(4);
    }
    // Runs the login checks up to the voyage's step.
    void StartLogin() {
        // The replies must come in the order the queue asks for them. An empty reward list and a
        // bonus already claimed leave nothing to collect before the voyage's turn. A failed ASSERT
        // here leaves only this helper, so the calling test still goes on to its own checks.
        CheckManager::Instance().showAfterLoginPop([this] { ++loginEnds; });
        ASSERT_TRUE(
            Reply("logic.logicHandler.getRewards", R"({"type":"S2CGetRewards","rewards":[]})"));
        ASSERT_TRUE(Reply("logic.logicHandler.getDailyBonus",
                          R"({"type":"S2CGetDailyBonus","todayClaimed":1})"));
    }
    static VoyageTreasureArchiveController* Archive() {
        return UIManager::Instance().FindUI<VoyageTreasureArchiveController>();
    }
    static bool LoginChecksRunning() {
        return CheckManager::Instance().Running(CheckManager::Queue::Login);
    }
    RecordingSwitcher scenes;
    int loginEnds = 0;
};

class VoyageLoginAnswerTest : public VoyageLoginTest,
                              public ::testing::WithParamInterface<LoginCase> {};

TEST_P(VoyageLoginAnswerTest, TheLoginAsksAboutTheVoyageAndFollowsTheAnswer) {
    // The voyage must exist before the queue starts, because the queue decides about the question
    // when it reaches that step.
    Voyage(GetParam().stage);
    StartLogin();
    VoyageTreasureArchiveController* archive = Archive();
    ASSERT_NE(archive, nullptr) << "any voyage the player can play is asked about";
    EXPECT_TRUE(LoginChecksRunning());

    if (GetParam().playOn) {
        // Nothing is quit on this path: the run stays as it is and the player is taken to it.
        archive->onPlayOn();
        Advance(1);
        EXPECT_EQ(scenes.switched, (std::vector<SceneType>{SceneType::Voyage}));
        EXPECT_EQ(Sent(kQuitRoute), 0u);
        EXPECT_EQ(UIManager::Instance().FindUI<QKPetUnlockController>(), nullptr)
            << "the rest of the login's checks is dropped";
    } else {
        archive->onGiveUp();
        // The quit is sent as soon as the player gives up, but its reply is held back here, so the
        // test can look at the queue while it waits.
        ASSERT_EQ(Sent(kQuitRoute), 1u);
        EXPECT_EQ(LastSent(kQuitRoute)->body.at("reason").as_int64(), 4) << "a forced give-up";
        EXPECT_TRUE(LoginChecksRunning()) << "the queue waits for the quit's answer";
        ASSERT_TRUE(Reply(kQuitRoute, R"({"type":"S2CQuitVoyage","errorCode":0,"items":[]})"));
        Advance(1);
        EXPECT_TRUE(scenes.switched.empty());
        EXPECT_NE(UIManager::Instance().FindUI<QKPetUnlockController>(), nullptr)
            << "the queue goes on to the pet unlock";
    }
    EXPECT_EQ(Archive(), nullptr);
    EXPECT_FALSE(LoginChecksRunning());
    // The end is reported once on both paths, also when the remaining checks were dropped. After a
    // give-up it comes while the pet unlock is still open, so that popup does not hold the queue.
    EXPECT_EQ(loginEnds, 1);
}

// The case names become part of the test names, where the framework accepts only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Runs, VoyageLoginAnswerTest,
    ::testing::Values(LoginCase{"joined_play_on", 0, true}, LoginCase{"joined_give_up", 0, false},
                      LoginCase{"begun_play_on", 2, true}, LoginCase{"begun_give_up", 2, false}),
    [](const ::testing::TestParamInfo<LoginCase>& info) { return std::string(info.param.name); });

// A voyage the player cannot play now is not asked about, and the checks go on.
TEST_F(VoyageLoginTest, AVoyageOutOfReachIsNotAskedAbout) {
    // The voyage starts at island 5 while the fixture's player is on 4.
    boost::json::object config =
        testing::EventConfig(kVoyageId, ActivityType::VoyageTreasure, "voyage_treasure", 0, -1, 5);
    // The voyage's own entries are laid over the general ones and replace those with the same key.
    for (const auto& [key, value] : testing::VoyageConfig())
        config[key] = value;
    ActivityManager::Instance().updateOneActivity(testing::VoyageRecord(0), false);
    ActivityManager::Instance().createOneActivity(config);
    // The voyage is there, so the missing question below comes from its range and not from the
    // lack of a voyage.
    ASSERT_NE(VoyageTreasureActivity::getVoyageTreasureActivity(), nullptr);
    StartLogin();
    EXPECT_EQ(Archive(), nullptr) << "the player's island is below the voyage's range";
    EXPECT_NE(UIManager::Instance().FindUI<QKPetUnlockController>(), nullptr);
    EXPECT_EQ(loginEnds, 1);
}

}  // namespace
}  // namespace tolvaro
