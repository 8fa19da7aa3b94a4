#include "core/CheckMoments.h"

#include <gtest/gtest.h>

#include "app/ClientScenes.h"
#include "app/GameManager.h"
#include "app/checks/CheckManager.h"
#include "engine/SceneLoader.h"
#include "support/ClientTest.h"

namespace tolvaro {
namespace {

// The client as `main` puts it together, before its start: no check queues yet.
class CheckMomentsTest : public testing::ClientTest {
  protected:
    void SetUp() override {
        ClientTest::SetUp();
        CheckManager::Release();
    }
    // The price a lack-of-coins moment raised now left with the queues; -1 when none heard it.
    static int64_t LackOfCoinsHeard(int64_t price) {
        checks::ShowLackCoinTips(price, "build", 1, 2);
        return CheckManager::HasInstance() ? CheckManager::Instance().buildPrice : -1;
    }
    // Loads `scene` and steps until the login scene's app loader has made a game manager.
    void RunUntilAGameManager(const char* scene) {
        SceneLoader::LoadScene(scene);
        for (int frame = 0; frame < 30 && !GameManager::HasInstance(); ++frame)
            Step(0.02);
        ASSERT_TRUE(GameManager::HasInstance());
    }
};

TEST_F(CheckMomentsTest, WithNoQueuesListeningAMomentHoldsNothingUp) {
    int ends = 0;
    checks::ShowAfterLoginPop([&] { ++ends; });
    EXPECT_EQ(ends, 1) << "the login's continuation runs at once";
    checks::ShowAfterLoginPop(nullptr);
    EXPECT_EQ(LackOfCoinsHeard(100), -1);
    checks::CheckPetDefenseInSlot(true);
    checks::ShowFriendJoinedReward();
    EXPECT_FALSE(CheckManager::HasInstance()) << "a moment makes no queues";
}

TEST_F(CheckMomentsTest, TheQueuesListenFromTheClientsStartAndAgainAfterARestart) {
    RunUntilAGameManager(ClientScenes::kLoginScene);
    EXPECT_EQ(LackOfCoinsHeard(100), 100);
    Handle<GameManager> first(&GameManager::Instance());

    // The restart releases the queues with the event bus and the game manager; the next login
    // scene's game manager makes them again before anything can raise a moment.
    GameManager::Instance().ReleaseAll();
    EXPECT_FALSE(CheckManager::HasInstance());
    EXPECT_EQ(LackOfCoinsHeard(150), -1) << "nothing listens between the release and the start";
    RunUntilAGameManager(ClientScenes::kRestartScene);
    EXPECT_FALSE(first) << "a new game manager";
    EXPECT_EQ(LackOfCoinsHeard(200), 200);
}

}  // namespace
}  // namespace tolvaro
