#include <gtest/gtest.h>

#include <filesystem>

#include "core/app/ClientScenes.h"
#include "core/app/ClientServices.h"
#include "core/app/GameManager.h"
#include "core/app/LoginSceneController.h"
#include "core/app/SceneManager.h"
#include "data/ResManager.h"
#include "data/ResUtil.h"
#include "engine/SceneLoader.h"
#include "engine/ui/Input.h"
#include "island/PlayerIslandManager.h"
#include "profile/HProfileManager.h"
#include "social/FacebookManager.h"
#include "support/LiveNetTest.h"
#include "ui/AudioManager.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

using State = LoginSceneController::State;

// The whole start-up on real sockets: login scene, gate, guest login, download, island, game
// scene and the player scene.
class IntegrationStartupTest : public testing::LiveNetTest {
  protected:
    void SetUp() override {
        LiveNetTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ClientServices::Install();
        ClientScenes::RegisterAll();
    }
    void TearDown() override {
        if (GameManager::HasInstance())
            GameManager::Instance().ReleaseAll();
        Pump(0.05);
        LoginSceneController::services() = {};
        SceneManager::services() = {};
        GameManager::services() = {};
        LiveNetTest::TearDown();
    }
    static LoginSceneController* Login() {
        return SceneLoader::FindComponent<LoginSceneController>(true);
    }
};

TEST_F(IntegrationStartupTest, GuestReachesThePlayerScene) {
    SceneLoader::LoadScene(ClientScenes::kLoginScene);
    ASSERT_TRUE(WaitFor([] { return Login() && Login()->LoginNodeShown(); }))
        << "the login buttons never showed";
    EXPECT_EQ(Login()->state(), State::WaitingForPlayer);
    auto loginsOfThisDevice = [this] {
        int count = 0;
        for (const auto& request : Server().Requests("connector.entryHandler.login"))
            count += request.body.at("udid").as_string() == GameManager::Instance().UDID;
        return count;
    };
    EXPECT_EQ(loginsOfThisDevice(), 0);  // nothing is sent before the click
    ASSERT_TRUE(Input::Tap("LoginUI/LoginNode/BtnGuest")) << Input::LastMiss();
    ASSERT_TRUE(WaitFor([] {
        if (!SceneManager::HasInstance() || !SceneManager::Instance().GetCurrScene())
            return false;
        return SceneManager::Instance().GetCurrScene()->Type() == SceneType::Player;
    })) << "no player scene";
    EXPECT_EQ(Login(), nullptr);  // the game scene replaced the login scene
    EXPECT_NE(SceneLoader::GetSceneByName(ClientScenes::kGameScene), nullptr);
    EXPECT_EQ(loginsOfThisDevice(), 1);
    ASSERT_TRUE(HProfileManager::Instance().profile);
    EXPECT_EQ(LoginManager::Instance().loginType, "guest");

    // The login download brought the island; it was built from its bundle; the next island
    // follows in the background.
    const std::filesystem::path cache = ResUtil::PersistDataPath();
    EXPECT_TRUE(std::filesystem::exists(cache / "Island/island_1/island_1_island.bdl"));
    auto* manager = SceneLoader::FindComponent<PlayerIslandManager>(true);
    ASSERT_NE(manager, nullptr);
    EXPECT_NE(manager->node().Find("island_1_island"), nullptr);
    EXPECT_TRUE(WaitFor([&cache] {
        return std::filesystem::exists(cache / "Island/island_2/island_2_local.version");
    })) << "the next island was not downloaded";
}

}  // namespace
}  // namespace tolvaro
