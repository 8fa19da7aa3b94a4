/*
 * Runs the login and raid checks of a player and watches which pet popup they open, how often, and
 * when the caller's callback goes on. The fixture drives them with canned server replies and
 * stepped time: StartLogin answers the two requests of the login checks, and TurtleDefended loads
 * an island message whose pet result a later check hands to its popup. The managers are
 * singletons, so what one call leaves in them is still there for the next within a test.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/checks/CheckManager.h"
#include "data/TableManager.h"
#include "island/IslandMessageChecks.h"
#include "island/IslandMessageManager.h"
#include "pets/PetSkillOverController.h"
#include "pets/QKPetUnlockController.h"
#include "profile/ProfileTestSupport.h"
#include "ui/GuideUtil.h"

namespace tolvaro {
namespace {

using Queue = CheckManager::Queue;

// A logged-in player whose check queues open the pets' popups.
class PetCheckStepsTest : public testing::PlayerTest {
  protected:
    void StartOn(int32_t islandId) { StartPlayer(islandId); }
    // The messages are released before the base fixture goes down, so a pet result left by one
    // test is not met by the next.
    void TearDown() override {
        IslandMessageManager::Release();
        PlayerTest::TearDown();
    }
    void StartLogin() {
        // The count adds up over calls, so a test that runs the login twice expects 2.
        CheckManager::Instance().showAfterLoginPop([this] { ++loginEnds; });
        ASSERT_TRUE(
            Reply("logic.logicHandler.getRewards", R"({"type":"S2CGetRewards","rewards":[]})"));
        ASSERT_TRUE(Reply("logic.logicHandler.getDailyBonus",
                          R"({"type":"S2CGetDailyBonus","todayClaimed":1})"));
    }
    // The island messages of the login: one attack that the turtle blocked, worth 40 of its
    // experience.
    void TurtleDefended() {
        // The profile already holds the total after the skill, srcExp 10 plus skillExp 40, so the
        // popup has to finish on 50 and must not add the 40 again.
        HProfileManager::Instance().ForTests().profile->pets[3] = PetInfo{3, 1, 50, 0, 1, false};
        IslandMessageManager::Instance().RequestIslandMessages();
        const std::string now = std::to_string(LoginManager::Instance().getServerTime());
        ASSERT_TRUE(Reply("logic.logicHandler.getIslandMessages",
                          R"({"type":"S2CGetIslandMessages","islandMessages":[{"type":0,"time":)" +
                              now + R"(,"attackResult":0,"player":{"_id":"r1","name":"Rival"},
            "petSkillRet":{"skillUsed":1,"skillExp":40,"levelSrc":1,"srcExp":10,
            "petLevelConfigList":[{"level":1,"exp":100,"stars":1}]}}]})"));
        Step(0);
        ASSERT_TRUE(IslandMessageManager::Instance().getPetSkillRet());
    }
    // Looked up anew on each call and null once the popup is gone, so a loop can ask without
    // keeping a pointer to a destroyed popup.
    static PetSkillOverController* SkillPopup() {
        return UIManager::Instance().FindUI<PetSkillOverController>();
    }

    int loginEnds = 0;
};

TEST_F(PetCheckStepsTest, PastThePetsIslandTheUnlockPopupEndsTheLoginChecksOnceAndForAll) {
    StartOn(5);
    StartLogin();
    auto* popup = UIManager::Instance().FindUI<QKPetUnlockController>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(loginEnds, 1) << "the popup ends the login checks";
    EXPECT_FALSE(CheckManager::Instance().Running(Queue::Login));
    EXPECT_TRUE(GuideUtil::IsGuideFinished(GuideStep::PetUnlockPop));
    popup->onClose();
    Advance(1);
    EXPECT_EQ(UIManager::Instance().FindUI<QKPetUnlockController>(), nullptr);

    // The new manager starts its checks afresh, but the finished guide step outlives it, and that
    // keeps the popup from opening again.
    CheckManager::Release();
    StartLogin();
    EXPECT_EQ(UIManager::Instance().FindUI<QKPetUnlockController>(), nullptr);
    EXPECT_EQ(loginEnds, 2);
}

TEST_F(PetCheckStepsTest, BeforeThePetsIslandNoUnlockPopupHoldsTheChecks) {
    StartOn(3);
    StartLogin();
    EXPECT_EQ(UIManager::Instance().FindUI<QKPetUnlockController>(), nullptr);
    EXPECT_EQ(loginEnds, 1);
    // The step stays open, so the popup is still due once the player gets further.
    EXPECT_FALSE(GuideUtil::IsGuideFinished(GuideStep::PetUnlockPop));
}

TEST_F(PetCheckStepsTest, TheTurtlesDefenceAfterARaidShowsOnceAndGoesOnWhenItCloses) {
    StartOn(2);
    TurtleDefended();
    int ended = 0;
    CheckPetDefenseResult(1, [&] { ++ended; });
    PetSkillOverController* popup = SkillPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(IslandMessageManager::Instance().getPetSkillRet()) << "taken by the popup";
    EXPECT_EQ(popup->desText->text, LocaleManager::L("pet_turtle_skill_show"));
    // A second look meanwhile has nothing to show and goes on at once.
    int again = 0;
    CheckPetDefenseResult(1, [&] { ++again; });
    EXPECT_EQ(again, 1);
    EXPECT_EQ(ended, 0);
    // The popup closes by itself; the loop waits at most 400 times 0.05, or 20 in all, so a popup
    // that stays open fails the check below instead of hanging the test.
    for (int i = 0; i < 400 && SkillPopup(); ++i)
        Advance(0.05, 0.05);
    EXPECT_EQ(SkillPopup(), nullptr);
    EXPECT_EQ(ended, 1);
    const PetInfo& turtle = HProfileManager::Instance().Profile().pets.at(3);
    EXPECT_EQ(turtle.level, 1);
    EXPECT_EQ(turtle.curExp, 50) << "back where it stood: 10 before the skill, 40 from it";
}

}  // namespace
}  // namespace tolvaro
