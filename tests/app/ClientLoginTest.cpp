/*
 * Runs the login reply through the client's real managers over a fake connection and checks what
 * each of them keeps. A first login must bring a usable profile, and then fills the configuration,
 * profile, tables, bet ladders and raid target and makes the features send their own requests.
 * After a dropped connection the client logs in again by itself, and that reply updates only part
 * of this state. Further tests cover refused and unusable replies, a restart through ReleaseAll,
 * the forced update and the shortened device id in the logs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/FirebaseManager.h"
#include "core/LocaleManager.h"
#include "data/ConfigManager.h"
#include "data/TableManager.h"
#include "engine/Log.h"
#include "engine/SceneLoader.h"
#include "net/messages/LoginMessages.h"
#include "sdk/AlertDialog.h"
#include "sdk/AnalyticsService.h"
#include "sdk/PlatformApps.h"
#include "support/CapturedLog.h"
#include "support/ClientTest.h"
#include "ui/NoticeController.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

using testing::FakeNetConnection;

// Holds something for each manager the tests look at. The two names in islandList give a table of
// size 2, bet_section becomes the single ladder 1, 2, 3, and inviteReward is found as
// fbInviteFriendReward.
constexpr const char* kFirstLogin = R"({"type":"S2CLogin","serverTime":1767225600000,
    "profile":{"_id":"p-5","coins":10,"island":{"id":2,"name":"bay","buildings":[1,0,0,0,0]}},
    "islandConfig":{"id":2,"name":"bay"},"islandList":["cove","bay"],
    "raidTarget":{"target":{"_id":"t-1","name":"Ann"},"raidCoins":100},
    "betList":{"spin_section":[-1,99],"bet_section":[[1,2,3]],"bet_craze_section":[[1,2,3,4]]},
    "socialConfig":{"inviteReward":{"coins":5}}})";

// The login reply as the running client handles it: the login service, the profile, the
// tables, the game manager and the notices, over a fake connection.
class ClientLoginTest : public testing::ClientTest {
  protected:
    void SetUp() override {
        ClientTest::SetUp();
        // Calling Instance is enough to make the game manager. It must exist before the login,
        // because it sets up listeners such as the one for push tokens.
        GameManager::Instance();
        testing::TestConnections() += EventManager::Instance().AddListener(
            EventManager::Keys::MasterChanged, [this](IEventParam*) { ++masterChanged; });
    }
    // The login fills singletons that outlive a test, so they are released here or the next test
    // would start with this profile, these tables and these texts. The interface goes first, and
    // the base class clears up last.
    void TearDown() override {
        UIManager::DestroySelf();
        HProfileManager::Release();
        TableManager::Release();
        LocaleManager::Release();
        sdk::AlertDialog::Instance().Reset();
        sdk::PlatformApps::Instance().Reset();
        ClientTest::TearDown();
    }
    static HProfileManager& PM() { return HProfileManager::Instance(); }
    static GameManager& GM() { return GameManager::Instance(); }
    static std::string RaidTargetName() {
        // Covers both a missing raid target and one without a player in it, so the tests can
        // compare names without null checks.
        const auto& t = PM().raidTarget();
        return t && t->target ? t->target->name : std::string("none");
    }
    // The server drops the logged-in connection; the relogin's connection answers `reply`.
    void Relogin(FakeNetConnection& current, std::string_view reply) {
        // The drop itself starts the relogin, so the newest connection is the client's own second
        // one. `current` must be the logged-in connection for this to happen.
        current.RaiseState(NetWorkState::DISCONNECTED);
        FakeNetConnection& next = network.Last();
        next.BringUp();
        const auto* login = next.Last("connector.entryHandler.login");
        // A failed ASSERT leaves only this helper; the calling test runs on and fails at its own
        // checks.
        ASSERT_NE(login, nullptr);
        next.Answer(login->id, Obj(reply));
    }

    int masterChanged = 0;
};

TEST_F(ClientLoginTest, FirstLoginFillsConfigurationProfileTablesLaddersAndRaidTarget) {
    LoginGuest(kFirstLogin);
    EXPECT_NE(ConfigManager::Instance().getConfigByName("fbInviteFriendReward"), nullptr);
    EXPECT_EQ(PM().UserId(), "p-5");
    EXPECT_EQ(PM().IslandId(), 2);
    ASSERT_NE(TableManager::GetIslandById(2), nullptr);
    EXPECT_EQ(TableManager::getIslandList()->size(), 2u);
    EXPECT_EQ(PM().betSection(), (HProfileManager::Ladders{{1, 2, 3}}));
    EXPECT_EQ(RaidTargetName(), "Ann");
    // The new raid target must be announced exactly once for a login.
    EXPECT_EQ(masterChanged, 1);
}

// A push token the push service hands over after the login goes to the game server; the game
// manager a restart makes listens for the next one.
TEST_F(ClientLoginTest, APushTokenArrivingAfterTheLoginIsUploaded) {
    // The login comes first, so the upload has a logged-in connection to go out on.
    FakeNetConnection& first = LoginGuest(kFirstLogin);
    sdk::AnalyticsService::Instance().SetToken("push-abc");
    FirebaseManager::Instance().Init();
    Step(0.02);
    Step(0.02);
    const auto* upload = first.Last("logic.logicHandler.uploadNotification");
    ASSERT_NE(upload, nullptr);
    EXPECT_EQ(upload->body.at("token"), "push-abc");

    GM().ReleaseAll();
    GameManager::Instance();
    // A count of 0 would mean that the new game manager does not listen, and 2 that the released
    // one's listener is still on the bus.
    EXPECT_EQ(EventManager::Instance().ListenerCount(EventManager::Keys::FCMTokenReceived), 1u);
}

// The routes each login reply makes the client ask for, in the order they go out.
std::vector<std::string> RoutesAfterTheLogin(const FakeNetConnection& c) {
    std::vector<std::string> routes;
    bool after = false;
    for (const auto& sent : c.requests) {
        if (after)
            routes.push_back(sent.route);
        // The flag is set after the check, so the login itself stays out of the list: login,
        // getStore gives just getStore.
        after = after || sent.route == "connector.entryHandler.login";
    }
    return routes;
}

TEST_F(ClientLoginTest, TheFeaturesALoginFeedsAskInTheLoginsOrder) {
    FakeNetConnection& first = LoginGuest(kFirstLogin);
    // Compares the whole list, so an added, missing or moved request fails as well.
    EXPECT_EQ(RoutesAfterTheLogin(first),
              (std::vector<std::string>{
                  "logic.logicHandler.getStore", "logic.logicHandler.getDailyWheelConfig",
                  "logic.logicHandler.getItemChange", "logic.logicHandler.getIslandMessages",
                  "logic.logicHandler.getBoxConfig"}));
    Relogin(first, R"({"type":"S2CLogin","reconnect":1,"serverTime":5,
        "profile":{"_id":"p-5","island":{"id":2,"name":"bay"}}})");
    // A relogin asks for the island messages again, and for nothing only a first login needs.
    EXPECT_EQ(RoutesAfterTheLogin(network.Last()),
              std::vector<std::string>{"logic.logicHandler.getIslandMessages"});
}

TEST_F(ClientLoginTest, ReloginStoresTheRaidTargetAndKeepsTheProfileAndLadders) {
    FakeNetConnection& first = LoginGuest(kFirstLogin);
    // The first login has already counted one change; from zero, the relogin's own change can be
    // seen.
    masterChanged = 0;
    // Every value here differs from the first login's: 999 coins, a ladder of 50, a first building
    // of 2, another target. What is read afterwards shows which parts were taken.
    Relogin(first, R"({"type":"S2CLogin","reconnect":1,"serverTime":5,
        "profile":{"_id":"p-5","coins":999,"island":{"id":2,"name":"bay","buildings":[2,0,0,0,0]}},
        "raidTarget":{"target":{"_id":"t-2","name":"Bo"},"raidCoins":300},
        "betList":{"spin_section":[-1,99],"bet_section":[[50]]}})");
    EXPECT_TRUE(LoginManager::Instance().IsLogin());
    EXPECT_FALSE(LoginManager::Instance().Relogging());
    EXPECT_EQ(RaidTargetName(), "Bo");
    EXPECT_EQ(masterChanged, 1);
    EXPECT_EQ(PM().Coins(), 10);                                          // the profile stays
    EXPECT_EQ(PM().betSection(), (HProfileManager::Ladders{{1, 2, 3}}));  // and the ladders
    // Both are checked before they are followed, since reading through an empty one would crash
    // the test instead of failing it.
    ASSERT_TRUE(PM().Profile().island);
    ASSERT_TRUE(PM().Profile().island->buildings);
    EXPECT_EQ(PM().Profile().island->buildings->at(0), 2);  // the island is taken
}

// The notices the features above take from below (a run's event tickets, a box's equipment, a
// bought equipment chest, the album's and the events' asks of the store) are heard from every
// login on, once, also after a relogin and after a restart.
TEST_F(ClientLoginTest, EveryLoginHasOneListenerForEachNoticeFromBelow) {
    using K = EventManager::Keys;
    // With no listener the notice would be lost, and with two it would be handled twice, so
    // exactly one is required at each point.
    auto expectOneEach = [](const char* when) {
        for (std::string_view key :
             {K::EventTicketsCredited, K::InGameEquipObtained, K::EquipChestBought,
              K::OpenStoreCardChests, K::CoinOfferAsked})
            EXPECT_EQ(EventManager::Instance().ListenerCount(key), 1u) << key << " " << when;
    };
    FakeNetConnection& first = LoginGuest(kFirstLogin);
    expectOneEach("after the first login");
    Relogin(first, R"({"type":"S2CLogin","reconnect":1,"serverTime":5,
        "profile":{"_id":"p-5","island":{"id":2,"name":"bay"}}})");
    expectOneEach("after a relogin");
    // The restart drops the event bus's listeners together with the managers. The new game manager
    // and the next login have to put each one back once.
    GM().ReleaseAll();
    Step(0.05);
    GameManager::Instance();
    LoginGuest(kFirstLogin);
    ASSERT_TRUE(LoginManager::Instance().IsLogin());
    expectOneEach("after a restart");
}

TEST_F(ClientLoginTest, ReconnectReplyOutsideAReloginLeavesThePlayerAlone) {
    FakeNetConnection& first = LoginGuest(kFirstLogin);
    masterChanged = 0;
    // Calls Login directly while the first connection still stands, so no relogin is under way
    // when the reply says "reconnect":1.
    LoginManager::Instance().Login("dev-1", "", "", "", true, "", "", "", "");
    FakeNetConnection& again = network.Last();
    ASSERT_NE(&again, &first);
    again.BringUp();
    // Clears earlier errors, so the count below belongs to this reply alone.
    Log::ResetErrorCount();
    again.Answer(again.Last("connector.entryHandler.login")->id,
                 Obj(R"({"type":"S2CLogin","reconnect":1,"serverTime":42,
        "profile":{"_id":"p-5","coins":999,"island":{"id":2,"name":"bay"}},
        "raidTarget":{"target":{"_id":"t-2","name":"Bo"}},
        "betList":{"spin_section":[-1,99],"bet_section":[[50]]}})"));
    EXPECT_EQ(Log::ErrorCount(), 1);  // "'_relogingin' is false"
    // The server time is taken even from this reply, while the raid target, coins and ladders in
    // it are ignored.
    EXPECT_EQ(LoginManager::Instance().getServerTime(), 42);
    EXPECT_EQ(RaidTargetName(), "Ann");
    EXPECT_EQ(masterChanged, 0);
    EXPECT_EQ(PM().Coins(), 10);
    EXPECT_EQ(PM().betSection(), (HProfileManager::Ladders{{1, 2, 3}}));
}

TEST_F(ClientLoginTest, RefusedLoginShowsTheRepliesErrorText) {
    // The text is looked up by code: 2 has its own entry, while 731 has none and falls back to the
    // unknown text with {0} replaced by the code.
    LocaleManager::Instance().ResetTexts({{1, "common_notice", "Notice"},
                                          {2, "error_popup_2", "The account is locked."},
                                          {3, "error_popup_unknown", "Error {0}."}});
    struct Case {
        int code;
        const char* text;
    };
    for (Case c : {Case{2, "The account is locked."}, Case{731, "Error 731."}}) {
        SCOPED_TRACE(c.code);
        LoginGuest(R"({"type":"S2CLogin","errorCode":)" + std::to_string(c.code) + "}");
        auto* notice = SceneLoader::FindComponent<NoticeController>();
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->contentStr, c.text);
        // The notice needs time to go away, or the next case could find this one and read the
        // wrong text.
        notice->Close();
        Step(1);
    }
}

TEST_F(ClientLoginTest, AFirstLoginWithoutAUsableProfileFailsAndAppliesNothing) {
    LocaleManager::Instance().ResetTexts(
        {{1, "common_notice", "Notice"}, {2, "error_popup_unknown", "Error {0}."}});
    int failed = 0, succeeded = 0;
    testing::TestConnections() += EventManager::Instance().AddListener(
        EventManager::Keys::OnLoginFailed, [&failed](IEventParam*) { ++failed; });
    testing::TestConnections() += EventManager::Instance().AddListener(
        EventManager::Keys::OnLoginSuccess, [&succeeded](IEventParam*) { ++succeeded; });
    struct Case {
        const char* profile;
        const char* logged;
    };
    // The profile is in turn a string, missing, wrong in coins, wrong in island, and without an
    // id. Each case names the part of the log line that tells the cause.
    for (Case c : {Case{R"("profile":"p-5",)", "unusable (a string, not an object"},
                   Case{"", "unusable (missing"},
                   Case{R"("profile":{"_id":"p-5","coins":"lots"},)", "unusable (key \"coins\""},
                   Case{R"("profile":{"_id":"p-5","island":[2]},)", "unusable (key \"island\""},
                   Case{R"("profile":{"coins":10},)", "unusable (key \"_id\""}}) {
        SCOPED_TRACE(c.logged);
        // The listeners count over all cases, so both counters start again for each one.
        failed = succeeded = 0;
        testing::CapturedLog log;
        LoginGuest(std::string(R"({"type":"S2CLogin","serverTime":1767225600000,)") + c.profile +
                   R"("islandConfig":{"id":2,"name":"bay"},"islandList":["cove","bay"],
                   "raidTarget":{"target":{"_id":"t-1","name":"Ann"}},
                   "socialConfig":{"inviteReward":{"coins":5}}})");
        EXPECT_EQ(log.ErrorsWith(c.logged), 1u);
        EXPECT_EQ(failed, 1);
        EXPECT_EQ(succeeded, 0);
        // The rest of the reply is valid: island, raid target and invite reward could all be
        // applied. None may be, so the profile has to be judged before anything is stored.
        EXPECT_FALSE(LoginManager::Instance().IsLogin());
        EXPECT_FALSE(PM().HasProfile());
        EXPECT_EQ(TableManager::GetIslandById(2), nullptr);
        EXPECT_EQ(RaidTargetName(), "none");
        EXPECT_EQ(masterChanged, 0);
        EXPECT_EQ(ConfigManager::Instance().getConfigByName("fbInviteFriendReward"), nullptr);
        auto* notice = SceneLoader::FindComponent<NoticeController>();
        ASSERT_NE(notice, nullptr);
        // The server sent no error code, so the notice shows -1 through the text for unknown
        // errors.
        EXPECT_EQ(notice->contentStr, "Error -1.");
        notice->Close();
        Step(1);
    }
    // The player's next try, answered with a usable profile, enters the game.
    LoginGuest(kFirstLogin);
    // The five failures must leave nothing behind that blocks a later login on the same managers.
    EXPECT_EQ(succeeded, 1);
    EXPECT_EQ(PM().UserId(), "p-5");
    EXPECT_EQ(PM().Coins(), 10);
}

TEST_F(ClientLoginTest, ForcedUpdateOpensTheStorePage) {
    // The gate answers normally but asks for at least version 51, and that alone brings up the
    // update dialog.
    ConnectGate(R"({"code":0,"host":"127.0.0.1","port":4010,"minAppVersion":51})");
    auto& dialog = sdk::AlertDialog::Instance();
    ASSERT_TRUE(dialog.Showing());
    ASSERT_TRUE(dialog.Press(sdk::AlertDialog::BUTTON_POSITIVE));
    Step(0.02);
    // Pressing the button must open exactly one page, so the calls are counted before the first
    // one is read.
    const auto opened = sdk::PlatformApps::Instance().Calls().CallsOf("PlatformApps", "OpenURL");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].args.at("url").as_string(), "market://details?id=com.tolvaro.client");
    EXPECT_TRUE(dialog.Showing());  // the player cannot go on
}

TEST_F(ClientLoginTest, RequestLogsShowTheDeviceIdOnlyShortened) {
    const std::string id = "638712345678901234abcdefghijklmnop";
    // The id travels two ways: the gate request takes it from these settings, the login from its
    // argument. Both are set to the same value, so both log lines can be checked.
    NetManager::DefaultSettings().deviceId = id;
    std::vector<std::string> lines;
    Log::SetSink([&](LogLevel, const std::string& line) { lines.push_back(line); });
    ConnectGate();
    LoginManager::Instance().Login(id, "", "", "");
    FakeNetConnection& connector = network.Last();
    connector.BringUp();
    // The sink writes into a local vector, so it is removed before the test can leave this scope.
    Log::SetSink(nullptr);
    ASSERT_NE(connector.Last("connector.entryHandler.login"), nullptr);
    // Only the log is shortened; the server still gets the full id.
    EXPECT_EQ(connector.Last("connector.entryHandler.login")->body.at("udid").as_string(), id);
    int gateLines = 0, loginLines = 0;
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find(id), std::string::npos) << line;
        // The comparison adds 1 for a matching line and 0 otherwise. The short form keeps the
        // first four characters and gives the length, here 34.
        gateLines += line.find("\"deviceId\":\"6387... (34 characters)\"") != std::string::npos;
        loginLines += line.find("\"udid\":\"6387... (34 characters)\"") != std::string::npos;
    }
    EXPECT_EQ(gateLines, 1);
    EXPECT_EQ(loginLines, 1);
}

}  // namespace
}  // namespace tolvaro
