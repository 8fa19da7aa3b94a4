#include "ui/GuideUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/LocalStorage.h"
#include "engine/Json.h"
#include "net/ProtocolSequencer.h"
#include "profile/HProfileManager.h"
#include "support/NetTestSupport.h"
#include "support/TutorialSupport.h"

namespace tolvaro {
namespace {

// The finished-step records of a logged-in player, with the notifications the client sends.
class GuideUtilTest : public testing::NetTest {
  protected:
    void SetUp() override {
        NetTest::SetUp();
        connector = &LoginGuest();
        SetPlayer(1, 0);
    }
    void TearDown() override {
        HProfileManager::Release();
        GuideUtil::Release();
        NetTest::TearDown();
    }
    static void SetPlayer(int islandId, int spinCount) {
        HProfile p;
        p._id = "p1";
        p.spinCount = spinCount;
        p.island = Island{islandId, "isle", 0, {}};
        HProfileManager::Instance().SetProfile(p, 0);
    }
    // The key lists of every setGuideFinish notification sent so far.
    std::vector<std::string> Sent() const {
        std::vector<std::string> sent;
        for (const auto& n : connector->notifies) {
            if (n.route == "logic.logicHandler.setGuideFinish")
                sent.push_back(json::Serialize(n.body));
        }
        return sent;
    }

    testing::FakeNetConnection* connector = nullptr;
};

TEST_F(GuideUtilTest, NewbieStepsCountAsFinishedBeyondTheFirstIsland) {
    GuideUtil::InitFinishedGuides({});
    SetPlayer(2, 0);
    for (GuideStep step : AllGuideSteps()) {
        const int value = static_cast<int>(step);
        EXPECT_EQ(GuideUtil::IsGuideFinished(step), value >= 10 && value < 100)
            << GuideStepName(step);
    }
    EXPECT_TRUE(GuideUtil::IsNewbieGuideFinished());
    SetPlayer(1, 0);
    EXPECT_FALSE(GuideUtil::IsGuideFinished(GuideStep::Spin));
    EXPECT_FALSE(GuideUtil::IsNewbieGuideFinished());
}

TEST_F(GuideUtilTest, TheNewbieSpinsEndAfterTheSeventeenth) {
    struct Case {
        int spinCount, spinSeq;
        bool finished;
    };
    for (Case c : {Case{17, 1, false}, Case{18, 1, true}, Case{16, 2, false}, Case{17, 2, true},
                   Case{0, 1, false}}) {
        ProtocolSequencer::Reset();
        for (int i = 1; i < c.spinSeq; ++i)
            ProtocolSequencer::AddSequence(ProtocolSequencer::ProtocolType::Spin);
        SetPlayer(1, c.spinCount);
        EXPECT_EQ(GuideUtil::GetSpinCount(), c.spinCount + c.spinSeq - 1);
        EXPECT_EQ(GuideUtil::IsServerGuideFinish(), c.finished) << c.spinCount << "+" << c.spinSeq;
    }
    HProfileManager::Release();
    EXPECT_EQ(GuideUtil::GetSpinCount(), 0);
    EXPECT_FALSE(GuideUtil::IsServerGuideFinish());
}

TEST_F(GuideUtilTest, AStepIsSentOnceUnlessTheServerHasIt) {
    GuideUtil::InitFinishedGuides({"guide_Star"});
    EXPECT_TRUE(Sent().empty());
    GuideUtil::SetGuideFinished(GuideStep::Spin);
    EXPECT_EQ(Sent(), std::vector<std::string>{R"({"guideKeys":["guide_Spin"]})"});
    EXPECT_TRUE(LocalStorage::GetBool("guide_Spin", false, LocalStorage::Scope::Player));
    EXPECT_TRUE(GuideUtil::IsGuideFinished(GuideStep::Spin));

    // The server's list decides without the device flag, which stays as it was.
    GuideUtil::SetGuideFinished(GuideStep::Star);
    EXPECT_EQ(Sent().size(), 1u);
    EXPECT_FALSE(LocalStorage::HasKey("guide_Star", LocalStorage::Scope::Player));
    EXPECT_TRUE(GuideUtil::IsGuideFinished(GuideStep::Star));
    EXPECT_TRUE(GuideUtil::ExistInServerGuides("guide_Star"));
}

TEST_F(GuideUtilTest, StepsTheServerLacksAreSentInOneBatchAtLogin) {
    // Recorded on the device while the server did not get them.
    LocalStorage::SetBool("guide_Spin", true, LocalStorage::Scope::Player);
    LocalStorage::SetBool("guide_SpinResultShield", true, LocalStorage::Scope::Player);
    LocalStorage::SetBool("guide_ChangeBet", true, LocalStorage::Scope::Player);
    GuideUtil::InitFinishedGuides({"guide_SpinResultShield"});
    EXPECT_EQ(Sent(),
              std::vector<std::string>{R"({"guideKeys":["guide_Spin","guide_ChangeBet"]})"});
    // The next login's list holds them: nothing more is sent.
    GuideUtil::InitFinishedGuides(testing::AllGuideKeys());
    EXPECT_EQ(Sent().size(), 1u);
}

TEST_F(GuideUtilTest, BeforeLoginOnlyTheDeviceCounts) {
    GuideUtil::Release();
    EXPECT_FALSE(GuideUtil::ExistInServerGuides("guide_Spin"));
    EXPECT_FALSE(GuideUtil::IsGuideFinished(GuideStep::Spin));
    LocalStorage::SetBool("guide_Spin", true, LocalStorage::Scope::Player);
    EXPECT_TRUE(GuideUtil::IsGuideFinished(GuideStep::Spin));
}

TEST(GuideStepTest, KeysAreGuideAndTheStepsName) {
    EXPECT_EQ(GuideKey(GuideStep::IslandShop), "guide_IslandShop");
    EXPECT_EQ(GuideKey(GuideStep::EquipCollectNew2), "guide_EquipCollectNew2");
    EXPECT_EQ(GuideStepName(static_cast<GuideStep>(9999)), "");
    EXPECT_EQ(AllGuideSteps().size(), 41u);
    EXPECT_EQ(AllGuideSteps().front(), GuideStep::Invalid);
}

}  // namespace
}  // namespace tolvaro
