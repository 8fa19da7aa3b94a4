/*
 * Plays the client's start-up against a test server: each test loads the login scene, taps the
 * guest button and then waits for the effects to show. The first follows the login to the player
 * scene and the island files in the cache, the second the push token from its upload to its place
 * in the player's settings. The server keeps the requests it got by route, and the tests count
 * them to show that something was sent once or not at all. Because the client works
 * asynchronously, an effect is polled with WaitFor before the checks that rely on it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/ClientScenes.h"
#include "app/ClientServices.h"
#include "app/GameManager.h"
#include "app/LoginSceneController.h"
#include "app/SceneManager.h"
#include "core/FirebaseManager.h"
#include "core/LocalStorage.h"
#include "data/ResManager.h"
#include "data/ResUtil.h"
#include "engine/SceneLoader.h"
#include "engine/ui/Input.h"
#include "island/PlayerIslandManager.h"
#include "profile/HProfileManager.h"
#include "sdk/AnalyticsService.h"
#include "sdk/JsonLineFile.h"
#include "social/FacebookManager.h"
#include "support/LiveClientTest.h"
#include "support/LoginOffers.h"
#include "ui/AudioManager.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

using State = LoginSceneController::State;

// The whole start-up on real sockets: login scene, gate, guest login, download, island, game
// scene and the player scene.
class IntegrationStartupTest : public testing::LiveClientTest {};

TEST_F(IntegrationStartupTest, GuestReachesThePlayerScene) {
    SceneLoader::LoadScene(ClientScenes::kLoginScene);
    ASSERT_TRUE(WaitFor([] { return Login() && Login()->LoginNodeShown(); }))
        << "the login buttons never showed";
    EXPECT_EQ(Login()->state(), State::WaitingForPlayer);
    auto loginsOfThisDevice = [this] {
        // Adds one for each login request whose body carries this device's UDID, so a login from
        // another device would not disturb the counts of 0 and 1 below.
        int count = 0;
        for (const auto& request : Server().Requests("connector.entryHandler.login"))
            count += request.body.at("udid").as_string() == GameManager::Instance().UDID();
        return count;
    };
    EXPECT_EQ(loginsOfThisDevice(), 0);  // nothing is sent before the click
    ASSERT_TRUE(Input::Tap("LoginUI/LoginNode/BtnGuest")) << Input::LastMiss();
    ASSERT_TRUE(WaitFor([] {
        // While the scenes change there may be no scene manager or no current scene, so both are
        // tested before the type is read.
        if (!SceneManager::HasInstance() || !SceneManager::Instance().GetCurrScene())
            return false;
        return SceneManager::Instance().GetCurrScene()->Type() == SceneType::Player;
    })) << "no player scene";
    EXPECT_EQ(Login(), nullptr);  // the game scene replaced the login scene
    EXPECT_NE(SceneLoader::GetSceneByName(ClientScenes::kGameScene), nullptr);
    EXPECT_EQ(loginsOfThisDevice(), 1);
    ASSERT_TRUE(HProfileManager::Instance().HasProfile());
    EXPECT_EQ(LoginManager::Instance().loginType, "guest");

    // The login download brought the island; it was built from its bundle; the next island
    // follows in the background.
    const std::filesystem::path cache = ResUtil::PersistDataPath();
    EXPECT_TRUE(std::filesystem::exists(cache / "Island/island_1/island_1_island.bdl"));
    auto* manager = SceneLoader::FindComponent<PlayerIslandManager>(true);
    ASSERT_NE(manager, nullptr);
    EXPECT_NE(manager->node().Find("island_1_island"), nullptr);
    // The after-login checks, whose offers the player closes, come first.
    EXPECT_TRUE(WaitFor([&cache] {
        // Closing the offer inside the predicate repeats it on each poll, so an offer that opens
        // late, or after another one, does not hold up the download.
        testing::CloseLoginOffer();
        return std::filesystem::exists(cache / "Island/island_2/island_2_local.version");
    })) << "the next island was not downloaded";
}

TEST_F(IntegrationStartupTest, GuestLoginTagsThePlayerAndUploadsThePushTokenOnce) {
    SceneLoader::LoadScene(ClientScenes::kLoginScene);
    ASSERT_TRUE(WaitFor([] { return Login() && Login()->LoginNodeShown(); }));
    ASSERT_TRUE(Input::Tap("LoginUI/LoginNode/BtnGuest")) << Input::LastMiss();
    const std::string route = "logic.logicHandler.uploadNotification";
    ASSERT_TRUE(WaitFor([&] { return !Server().Requests(route).empty(); }))
        << "the push token was not uploaded";
    const std::string token = FirebaseManager::Instance().fcmToken();
    ASSERT_FALSE(token.empty());
    auto uploads = Server().Requests(route);
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].body.at("token").as_string(), token);
    EXPECT_EQ(uploads[0].body.at("playerFlag").as_int64(), 1);
    // The request reaches the server before the client has handled the answer, so the stored token
    // needs a wait of its own.
    ASSERT_TRUE(WaitFor([] {
        return !LocalStorage::GetString(LocalStorage::Key::fcmToken, {},
                                        LocalStorage::Scope::Player)
                    .empty();
    })) << "the accepted token was not kept";
    EXPECT_EQ(LocalStorage::GetString(LocalStorage::Key::fcmToken, {}, LocalStorage::Scope::Player),
              token);

    // The same token again (a login or a new-token callback) is not sent twice.
    FirebaseManager::Instance().OnTokenReceived(token);
    // Gives a second upload time to arrive; read at once, the count would be 1 even if another
    // request were on its way.
    Pump(0.2);
    EXPECT_EQ(Server().Requests(route).size(), 1u);

    auto& calls = sdk::AnalyticsService::Instance().Calls();
    auto events = calls.CallsOf("analytics", "LogEvent");
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front().args.at("name"), "firebase_init");
    auto topics = calls.CallsOf("push", "Subscribe");
    // More topics than three are allowed, but "all" has to be the first one subscribed.
    ASSERT_GE(topics.size(), 3u);
    EXPECT_EQ(topics[0].args.at("topic"), "all");
    // The lines must be flushed before the file is read, or the search could miss events still
    // held in memory.
    sdk::JsonLineFile::Flush();
    std::ifstream in(sdk::JsonLineFile::Path());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Finding the login event shows that the file was really written, which gives the two searches
    // below their meaning: neither the push token nor the UDID may appear in it as plain text.
    EXPECT_NE(text.find("app_login"), std::string::npos);
    EXPECT_EQ(text.find(token), std::string::npos);
    EXPECT_EQ(text.find(GameManager::Instance().UDID()), std::string::npos);
}

}  // namespace
}  // namespace tolvaro
