/*
 * Plays one long session with the live client and compares what the client shows with the requests
 * the server recorded. Replies take real time here, so each step starts an action and then waits
 * for its callback or scene change before checking anything. The steps build on each other:
 * sign-in has to succeed first, and the gift counts and the size of the results list carry over
 * from one step to the next.
 */
#include <gtest/gtest.h>

#include "core/LocalStorage.h"
#include "engine/ui/Input.h"
#include "net/LoginManager.h"
#include "profile/HProfileManager.h"
#include "sdk/SocialNetwork.h"
#include "social/FacebookManager.h"
#include "social/GiftsManager.h"
#include "social/LeaderboardManager.h"
#include "support/LiveClientTest.h"

// The social side against the local game server: a player signs in through the social-network
// stand-in, reads the friend list, collects and sends gifts, opens a leaderboard and visits a
// friend's island.
namespace tolvaro {
namespace {

class IntegrationSocialTest : public testing::LiveClientTest {
  protected:
    // The login result is queued before the button is tapped, because the tap is what uses it up.
    void SignIn() {
        sdk::SocialNetwork::LoginResult answer;
        answer.loggedIn = true;
        answer.token = "it-social-token";
        answer.userId = "1000000001";
        answer.profile = sdk::SocialNetwork::Profile{"Ana", "Ana Lima"};
        sdk::SocialNetwork::Instance().QueueLogin(answer);
        SceneLoader::LoadScene(ClientScenes::kLoginScene);
        ASSERT_TRUE(WaitFor([] { return Login() && Login()->LoginNodeShown(); }));
        ASSERT_TRUE(Input::Tap("LoginUI/LoginNode/BtnFacebook")) << Input::LastMiss();
        // The scene can already be current while loading is still under way, so the wait also
        // requires that no next scene is pending. HasInstance is tested first because the manager
        // may not exist yet.
        ASSERT_TRUE(WaitFor([] {
            return SceneManager::HasInstance() && SceneManager::Instance().GetCurrScene() &&
                   SceneManager::Instance().GetCurrScene()->Type() == SceneType::Player &&
                   !SceneManager::Instance().loadingInfo().NextScene;
        })) << "no player scene";
    }
    // The server's record may include requests from other players, so only those made under this
    // client's own id are returned.
    std::vector<testing::DevServerRequest> Mine(std::string_view route) const {
        std::vector<testing::DevServerRequest> mine;
        for (auto& r : Server().Requests(route))
            if (r.uid == GameManager::Instance().UDID())
                mine.push_back(r);
        return mine;
    }
};

TEST_F(IntegrationSocialTest, SignedInPlayerSeesFriendsTradesGiftsRanksAndVisits) {
    SignIn();
    // A failed ASSERT inside SignIn leaves only that helper. Without this check the test would go
    // on without a signed-in player.
    if (HasFatalFailure())
        return;
    EXPECT_EQ(LoginManager::Instance().loginType, "facebook");
    auto logins = Mine("connector.entryHandler.login");
    ASSERT_FALSE(logins.empty());
    EXPECT_EQ(logins.back().body.at("fbToken").as_string(), "it-social-token");
    EXPECT_EQ(logins.back().body.at("fbId").as_string(), "1000000001");

    // The HUD loaded the gifts (and the friends behind them) for its red dot.
    GiftsManager& gifts = GiftsManager::Instance();
    ASSERT_TRUE(WaitFor([&] { return gifts.getSpinsShowList().has_value(); }));
    // Loading the gifts needs the friends, and both together must cost a single friend request.
    EXPECT_EQ(Mine("logic.socialHandler.getFriends").size(), 1u);
    const auto* friends = FacebookManager::Instance().friends();
    ASSERT_NE(friends, nullptr);
    EXPECT_EQ(friends->size(), 3u);
    EXPECT_EQ(FacebookManager::Instance().getNativeFriendRequests().size(), 1u);
    EXPECT_EQ(gifts.GiftsCount(), 2);

    std::vector<std::string> results;
    const int spins = HProfileManager::Instance().Spins();
    gifts.claimOneGift(9001, [&](const std::string& r) { results.push_back(r); });
    // Each callback appends one result, so the size tells which step has been answered: 1 after
    // the collection, 2 after the send.
    ASSERT_TRUE(WaitFor([&] { return results.size() == 1; }));
    EXPECT_EQ(results[0], "success");
    EXPECT_EQ(HProfileManager::Instance().Spins(), spins + 1);
    EXPECT_EQ(gifts.GiftsCount(), 1);

    gifts.sendOneGift(ItemType::Spins, "p200012", 2,
                      [&](const std::string& r) { results.push_back(r); });
    ASSERT_TRUE(WaitFor([&] { return results.size() == 2; }));
    EXPECT_EQ(results[1], "success");
    auto sends = Mine("logic.socialHandler.sendGifts");
    ASSERT_EQ(sends.size(), 1u);
    EXPECT_EQ(json::Serialize(sends[0].body.at("receiverIds")), R"(["p200012"])");

    std::optional<std::vector<RankInfo>> board;
    LeaderboardManager::Instance().getLeaderboardByType(
        LeaderboardManager::counrtyType, [&](const std::optional<std::vector<RankInfo>>& b) {
            // A failed answer is stored as an empty board. The wait then ends at once and the size
            // check reports the failure, instead of the wait running until it gives up.
            board = b.value_or(std::vector<RankInfo>{});
        });
    ASSERT_TRUE(WaitFor([&] { return board.has_value(); }));
    ASSERT_EQ(board->size(), 3u);
    EXPECT_EQ(board->at(1).player->_id, "p200011");

    std::optional<TargetInfo> target;
    // Here a failed answer leaves target empty, so it shows up as a wait that runs out. The ASSERT
    // after it guarantees that there is a value to dereference for the visit.
    LeaderboardManager::Instance().getPlayerIslandData(
        "p200011", [&](const std::optional<TargetInfo>& t) { target = t; });
    ASSERT_TRUE(WaitFor([&] { return target.has_value(); }));
    GameManager::Instance().SwitchToVisit(*target, nullptr);
    ASSERT_TRUE(WaitFor([] {
        return SceneManager::Instance().GetCurrScene() &&
               SceneManager::Instance().GetCurrScene()->Type() == SceneType::Visit &&
               !SceneManager::Instance().loadingInfo().NextScene;
    })) << "no visit";
}

}  // namespace
}  // namespace tolvaro
