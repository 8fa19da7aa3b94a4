/*
 * Starts the login scene inside a simulated client and watches its controller move between states
 * as the network comes and goes. A test first sets the reachability, then boots the scene,
 * advances simulated time and reads the controller, the notice and the list of connections made.
 * The managers involved are singletons, so the fixture drops them after each test.
 */
#include <gtest/gtest.h>

#include "core/LocaleManager.h"
#include "core/LogManager.h"
#include "data/ResManager.h"
#include "engine/SceneLoader.h"
#include "net/NetErrorCode.h"
#include "sdk/NetworkStatus.h"
#include "social/FacebookManager.h"
#include "support/ClientTest.h"
#include "ui/AudioManager.h"
#include "ui/NoticeController.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

using State = LoginSceneController::State;

// The login scene as the running client starts it, over fake connections.
class ClientLoginSceneTest : public testing::ClientTest {
  protected:
    // Reachability and the managers would otherwise carry over into the next test. They go before
    // the base class takes down its own part of the client.
    void TearDown() override {
        sdk::NetworkStatus::Reset();
        UIManager::DestroySelf();
        ResManager::Release();
        AudioManager::Release();
        FacebookManager::Release();
        LogManager::Release();
        LocaleManager::Release();
        SceneManager::Release();
        ClientTest::TearDown();
    }
    static LoginSceneController* Controller() {
        return SceneLoader::FindComponent<LoginSceneController>(true);
    }
    // Loads the login scene and runs it past its half-second start-up.
    void Boot() {
        SceneLoader::LoadScene(ClientScenes::kLoginScene);
        Advance(1.0);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_NE(Controller(), nullptr);
    }
};

TEST_F(ClientLoginSceneTest, NoNetworkShowsItsNoticeAndItsButtonTriesAgain) {
    // This has to come before Boot, because the start-up itself decides between the notice and the
    // gate query.
    sdk::NetworkStatus::SetReachability(sdk::NetworkReachability::NotReachable);
    Boot();
    EXPECT_EQ(Controller()->state(), State::NoNetwork);
    EXPECT_TRUE(network.made.empty());  // no gate query without a network
    auto* notice = SceneLoader::FindComponent<NoticeController>();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->contentStr,
              NetErrorCode::getDescription(LoginSceneController::kNoNetworkCode));

    sdk::NetworkStatus::SetReachability(sdk::NetworkReachability::ReachableViaLocalAreaNetwork);
    Advance(5.1);  // the count-down before the button shows
    ASSERT_TRUE(notice->onYesCallback);
    // The button checks the network again instead of repeating the old result: now that it is
    // reachable, the state becomes Connecting and the first connection is made.
    notice->onClickYes();
    Advance(0.1);
    EXPECT_EQ(Controller()->state(), State::Connecting);
    EXPECT_FALSE(network.made.empty());
}

TEST_F(ClientLoginSceneTest, DebugButtonSitsInItsGridCell) {
    Boot();
    Node* button = SceneLoader::FindNode("UIRoot/DebugRoot/Button");
    ASSERT_NE(button, nullptr);
    const Vector2 screen = UIManager::UIScreenSize();
    // The expected place is a share of the screen plus a fixed offset. On a screen 1000 wide and
    // 500 high it would be x = 100 + 64 = 164 and y = 200 + 40 = 240.
    EXPECT_FLOAT_EQ(button->transform().position.x, 0.1f * screen.x + 64);
    EXPECT_FLOAT_EQ(button->transform().position.y, 0.4f * screen.y + 40);
}

}  // namespace
}  // namespace tolvaro
