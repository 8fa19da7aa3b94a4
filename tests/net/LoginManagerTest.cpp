/*
 * Drives the login service over fake connections: first login, refusals, the server clock, silent
 * relogins and the ways a relogin can fail. SetUp wraps the service that applies login replies, so
 * that calls records the kind of each reply, with the reconnect event and, where asked for,
 * restarts in the same list. Its order is therefore the order in which things happened. Most
 * relogin tests log in as a guest, drop the connection, bring the new one up and answer its login
 * by hand. Nothing moves by itself: connection states, replies and time are all given by the test.
 */
#include "net/LoginManager.h"

#include <gtest/gtest.h>

#include "core/LocalStorage.h"
#include "engine/Time.h"
#include "model/HProfile.h"
#include "net/messages/LoginMessages.h"
#include "support/CapturedLog.h"
#include "support/HeldAnalytics.h"
#include "support/NetTestSupport.h"

namespace tolvaro {
namespace {

using testing::FakeNetConnection;

class LoginManagerTest : public testing::NetTest {
  protected:
    void SetUp() override {
        NetTest::SetUp();
        // Some tests call TearDown and SetUp again in mid-test, so the record has to start empty
        // here.
        calls.clear();
        // Each reply as the login service hands it up, then applied as in the running client.
        auto& s = LoginManager::services();
        // The capture copies the present applyReply before the new one is assigned, so the wrapper
        // calls the original and not itself.
        s.applyReply = [this, apply = s.applyReply](const QKS2CLogin& r, LoginManager::Reply kind) {
            // Indexed by the value of Reply, so the names must follow the order of that enum and
            // cover all of it.
            static constexpr const char* kNames[] = {"refused", "first", "relogin", "reconnect"};
            calls.push_back(kNames[static_cast<int>(kind)]);
            apply(r, kind);
        };
        testing::TestConnections() += EventManager::Instance().AddListener(
            EventManager::Keys::OnReconnectSuccess,
            [this](IEventParam*) { calls.push_back("event"); });
    }
    // A restart shows as "restart" in the calls.
    void WatchRestarts() {
        testing::TestConnections() += EventManager::Instance().AddListener(
            EventManager::Keys::RestartApp, [this](IEventParam*) { calls.push_back("restart"); });
    }

    // The server drops the logged-in connection; returns the relogin's connection.
    FakeNetConnection& DropAndRelogin(FakeNetConnection& current) {
        current.RaiseState(NetWorkState::DISCONNECTED);
        // The drop makes the login service open a new connection at once. Had it opened none, this
        // would return the dropped one, which is why a test compares the two.
        return network.Last();
    }
    void AnswerLogin(FakeNetConnection& c, std::string_view reply) {
        // The answer must carry the id of the request it belongs to, so the login has to have been
        // sent. If it was not, the assertion leaves only this helper and the test runs on.
        const auto* login = c.Last("connector.entryHandler.login");
        ASSERT_NE(login, nullptr);
        c.Answer(login->id, Obj(reply));
    }

    std::vector<std::string> calls;
};

TEST_F(LoginManagerTest, FirstLoginFeedsTheServicesInOrder) {
    FakeNetConnection& c = LoginGuest();
    // The first login raises no reconnect event, so "first" stands alone.
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    EXPECT_TRUE(Login().IsLogin());
    EXPECT_TRUE(Login().HasLoginOnce());
    ASSERT_TRUE(c.Last("logic.logicHandler.getItemChange"));  // offline changes asked for
    EXPECT_EQ(
        json::Serialize(c.Last("connector.entryHandler.login")->body),
        R"({"udid":"dev-1","fbToken":"","platform":0,"appleId":"","reconnect":0,"appVersion":50,"fbId":""})");
    EXPECT_EQ(Login().getServerTime(), 1767225600000);
}

// What the login says happened while the player was away reaches the analytics service: the
// spins regenerated meanwhile, and each item the server took (defending, being raided).
TEST_F(LoginManagerTest, RegeneratedSpinsAndOfflineLossesGoToAnalytics) {
    FakeNetConnection& c = LoginGuest(R"({"type":"S2CLogin","serverTime":1767225600000,
        "recoverSpinCount":35,"profile":{"_id":"p1","island":{"id":1,"name":"isle1"}}})");
    // Collects the held events of one name in the order they were logged; other events of the
    // login would otherwise upset the counts.
    auto held = [](const std::string& name) {
        std::vector<FirebaseManager::cacheEvent> out;
        for (const auto& e : FirebaseManager::Instance().cacheEventList())
            if (e.event_name == name)
                out.push_back(e);
        return out;
    };
    const auto gained = held("prop_get");
    ASSERT_EQ(gained.size(), 1u);
    EXPECT_EQ(gained[0].logEvent.Text("prop_type"), "spin");
    EXPECT_EQ(gained[0].logEvent.Int("prop_number"), 35);
    EXPECT_EQ(gained[0].logEvent.Text("get_scene"), "spin_auto_recover");

    const auto* ask = c.Last("logic.logicHandler.getItemChange");
    ASSERT_NE(ask, nullptr);
    c.Answer(ask->id, Obj(R"({"type":"S2CGetItemChange","itemChangeList":[
        {"itemType":0,"itemCount":500,"reason":1},{"itemCount":7},
        {"itemType":1,"itemCount":1,"reason":4},{"itemType":9,"itemCount":2,"reason":0}]})"));
    // A missing itemType or reason counts as 0, so the second item reads as coins lost defending.
    // Reason 4 and item type 9 have no name of their own and come out as "unknown" and "none", yet
    // are still reported.
    const struct {
        const char* type;
        int64_t count;
        const char* scene;
    } expected[] = {{"coin", 500, "be_raided"},
                    {"coin", 7, "defend"},
                    {"shield", 1, "unknown"},
                    {"none", 2, "defend"}};
    const auto consumed = held("prop_consume");
    // Has to be fatal, because the loop uses the position in consumed to index expected.
    ASSERT_EQ(consumed.size(), std::size(expected));
    for (size_t i = 0; i < consumed.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(consumed[i].logEvent.Text("prop_type"), expected[i].type);
        EXPECT_EQ(consumed[i].logEvent.Int("prop_number"), expected[i].count);
        EXPECT_EQ(consumed[i].logEvent.Text("consume_scene"), expected[i].scene);
    }
}

TEST_F(LoginManagerTest, FailuresAndOldClients) {
    LoginGuest(R"({"type":"S2CLogin","errorCode":1})");
    EXPECT_EQ(calls, std::vector<std::string>{"refused"});
    EXPECT_FALSE(Login().IsLogin());

    // Starts over with a fresh client, so that nothing of the refused login carries into the
    // second case.
    TearDown();
    SetUp();
    // The client sends appVersion 50, so a minimum of 51 makes it too old: it shows the update
    // prompt and the reply is not applied at all.
    LoginGuest(R"({"type":"S2CLogin","minAppVersion":51})");
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(ui->updateShown, 1);
    EXPECT_FALSE(Login().IsLogin());
}

TEST_F(LoginManagerTest, AnErrorCodeSentAsTextIsAFailure) {
    // One text is a number and the other is not. Neither may be read as 0, which would mean
    // success.
    for (const char* reply : {R"({"type":"S2CLogin","errorCode":"310"})",
                              R"({"type":"S2CLogin","errorCode":"refused"})"}) {
        LoginGuest(reply);
        EXPECT_EQ(calls, std::vector<std::string>{"refused"}) << reply;
        EXPECT_FALSE(Login().IsLogin()) << reply;
        EXPECT_FALSE(Login().HasLoginOnce()) << reply;
        // Also runs after the last reply, which leaves a set-up fixture for the framework's own
        // TearDown.
        TearDown();
        SetUp();
    }
}

TEST_F(LoginManagerTest, ServerClockRunsOnTheMonotonicClockInWholeMilliseconds) {
    LoginGuest(R"({"type":"S2CLogin","serverTime":1767225600000,"profile":{"_id":"p1"}})");
    // Six steps of 0.25 s make 1,500 ms on top of the login's serverTime.
    Advance(1.5, 0.25);
    EXPECT_EQ(Login().getServerTime(), 1767225601500);
    // A new time from the server replaces the old base, and the clock runs on from there.
    Login().updateServerTime(1800000000000);
    EXPECT_EQ(Login().getServerTime(), 1800000000000);
    // Hours of play: a single-precision running time would have drifted by whole milliseconds.
    Step(10 * 3600.0 + 0.007);
    // 36,000 s and 7 ms. Single precision moves in steps of about 4 ms at this size and would lose
    // the 7.
    EXPECT_EQ(Login().getServerTime(), 1800000000000 + 36000007);
}

TEST_F(LoginManagerTest, NoReloginBeforeTheFirstLogin) {
    LoginGuest(R"({"type":"S2CLogin","errorCode":1})");
    // Counted before the drop: an unchanged number of connections shows that no relogin was tried.
    const size_t made = network.made.size();
    network.Last().RaiseState(NetWorkState::DISCONNECTED);
    EXPECT_EQ(network.made.size(), made);
    EXPECT_FALSE(Login().Relogging());
    EXPECT_EQ(ui->waitingShown, 0);
}

TEST_F(LoginManagerTest, SilentReloginAfterTheServerDrops) {
    FakeNetConnection& first = LoginGuest();
    calls.clear();
    FakeNetConnection& second = DropAndRelogin(first);
    // Without this check a missing relogin would go unnoticed, since the helper would have
    // returned the old connection.
    ASSERT_NE(&second, &first);
    EXPECT_TRUE(Login().Relogging());
    EXPECT_FALSE(Login().IsLogin());
    EXPECT_EQ(ui->Overlay(), 1);
    second.BringUp();
    // The server is told that this login resumes a session.
    EXPECT_EQ(second.Last("connector.entryHandler.login")->body.at("reconnect").as_int64(), 1);
    AnswerLogin(second, R"({"type":"S2CLogin","reconnect":1,"serverTime":5,
        "profile":{"_id":"p1","island":{"id":1,"name":"isle1"}}})");
    // The reply is applied before the event goes out, so listeners find the new state in place.
    EXPECT_EQ(calls, (std::vector<std::string>{"relogin", "event"}));
    Step(0.02);  // the resource check answers on the next frame
    EXPECT_EQ(ui->Overlay(), 0);
    EXPECT_EQ(ui->waitingHidden, 2);  // relogin's overlay, and the resource check's
    EXPECT_TRUE(Login().IsLogin());
    EXPECT_FALSE(Login().Relogging());
    EXPECT_EQ(second.Last("logic.logicHandler.getItemChange"), nullptr);  // first login only
}

TEST_F(LoginManagerTest, ReloginIntoAnotherAccountOrIslandRestarts) {
    const char* replies[] = {
        R"({"type":"S2CLogin","reconnect":1,"profile":{"_id":"p2","island":{"id":1,"name":"isle1"}}})",
        R"({"type":"S2CLogin","reconnect":1,"profile":{"_id":"p1","island":{"id":2,"name":"isle2"}}})",
    };
    // Each reply gets its own client. The first changes the profile id and the second only the
    // island, and either is enough for a restart.
    for (const char* reply : replies) {
        TearDown();
        SetUp();
        WatchRestarts();
        FakeNetConnection& second = DropAndRelogin(LoginGuest());
        // Drops the "first" left by the guest login.
        calls.clear();
        second.BringUp();
        AnswerLogin(second, reply);
        // The restart takes the place of the reconnect event, which must not appear here.
        EXPECT_EQ(calls, (std::vector<std::string>{"relogin", "restart"})) << reply;
    }
}

TEST_F(LoginManagerTest, ReloginIntoAnotherAccountLogsNoFullDeviceOrAppleId) {
    const std::string device = "638712345678901234abcdefgh";
    const std::string apple = "001234.5f3ab0c2d9e84f7a.0815";
    // Set before the guest login, so that the connection settings pick it up.
    NetManager::DefaultSettings().deviceId = device;
    LocalStorage::SetString(LocalStorage::Key::appleId, apple);
    WatchRestarts();
    FakeNetConnection& second = DropAndRelogin(LoginGuest());
    // Makes sure the long id is really in use; otherwise the checks that it is not logged would
    // prove nothing.
    ASSERT_EQ(Net().settings().deviceId, device);
    calls.clear();
    second.BringUp();
    // Starts after the relogin has been sent, so only lines caused by the reply are looked at.
    testing::CapturedLog log;
    AnswerLogin(second, R"({"type":"S2CLogin","reconnect":1,"profile":{"_id":"p2"}})");
    EXPECT_EQ(calls, (std::vector<std::string>{"relogin", "restart"}));
    // The shortened ids still let a reader tell accounts apart: the first four characters and the
    // full length, 26 and 28 here.
    EXPECT_EQ(log.ErrorsWith("relogin into another account, device=6387... (26 characters), "
                             "appleId=0012... (28 characters), old=p1, new=p2"),
              1u);
    EXPECT_FALSE(log.Holds(device));
    EXPECT_FALSE(log.Holds(apple));
}

TEST_F(LoginManagerTest, SecondDropWhileReloggingEndsInTheRetryNotice) {
    FakeNetConnection& second = DropAndRelogin(LoginGuest());
    // The new connection is lost before its login was answered. The service does not try a third
    // time by itself but asks the player.
    second.RaiseState(NetWorkState::DISCONNECTED);
    EXPECT_FALSE(Login().Relogging());
    EXPECT_EQ(ui->Overlay(), 0);
    EXPECT_EQ(ui->waitingHidden, 1);
    ASSERT_EQ(ui->notices.size(), 1u);
    EXPECT_EQ(ui->notices[0].code, 90001);
    EXPECT_EQ(ui->notices[0].countdown, 5);
    const size_t made = network.made.size();
    ui->notices[0].onYes();  // retry
    // The retry opens one connection, not one for each failure before it.
    EXPECT_EQ(network.made.size(), made + 1);
    EXPECT_TRUE(Login().Relogging());
}

TEST_F(LoginManagerTest, ConnectTimeOutOrErrorWhileReloggingEndsTheRelogin) {
    // Both states mean that the new connection never came up. They must end the relogin just as a
    // drop does, or the overlay would stay.
    for (NetWorkState state : {NetWorkState::TIMEOUT, NetWorkState::ERROR}) {
        TearDown();
        SetUp();
        FakeNetConnection& second = DropAndRelogin(LoginGuest());
        second.RaiseState(state);
        EXPECT_FALSE(Login().Relogging());
        EXPECT_EQ(ui->notices.size(), 1u);
        EXPECT_EQ(ui->Overlay(), 0);
    }
}

TEST_F(LoginManagerTest, RefusedReloginShowsTheRetryNotice) {
    FakeNetConnection& second = DropAndRelogin(LoginGuest());
    second.BringUp();
    // The connection works but the server says no, which ends in the same notice as a lost
    // connection.
    AnswerLogin(second, R"({"type":"S2CLogin","reconnect":1,"errorCode":2})");
    EXPECT_FALSE(Login().Relogging());
    EXPECT_EQ(ui->Overlay(), 0);
    ASSERT_EQ(ui->notices.size(), 1u);
    EXPECT_EQ(ui->notices[0].code, 90001);
}

TEST_F(LoginManagerTest, SocialQueryFailureOnReloginClearsTheTokenAndRestarts) {
    WatchRestarts();
    FakeNetConnection& second = DropAndRelogin(LoginGuest());
    // Stored after the guest login, so it is the refused relogin that has to remove it.
    LocalStorage::SetString(LocalStorage::Key::fbToken, "token");
    calls.clear();
    second.BringUp();
    // Unlike the error code 2 above, 310 leads to a restart without the stored token and not to
    // the retry notice.
    AnswerLogin(second, R"({"type":"S2CLogin","reconnect":1,"errorCode":310})");
    EXPECT_EQ(calls, (std::vector<std::string>{"refused", "restart"}));
    EXPECT_FALSE(LocalStorage::HasKey(LocalStorage::Key::fbToken)) << "the sign-in is dropped";
}

TEST_F(LoginManagerTest, UnexpectedReconnectReplyChangesOnlyTheSharedState) {
    FakeNetConnection& c = LoginGuest();
    calls.clear();
    // Called directly with no drop before it, so the service is not relogging when a reply marked
    // as a reconnect arrives.
    Login().Login("dev-1", "", "", "", true, "", "", "", "");
    FakeNetConnection& again = network.Last();
    ASSERT_NE(&again, &c);
    again.BringUp();
    AnswerLogin(again, R"({"type":"S2CLogin","reconnect":1,"serverTime":42})");
    // No "event" follows: listeners hear of a reconnect only after a real relogin.
    EXPECT_EQ(calls, std::vector<std::string>{"reconnect"});
    EXPECT_EQ(Login().getServerTime(), 42);
    EXPECT_EQ(ui->notices.size(), 0u);
}

TEST_F(LoginManagerTest, StalledConnectorEndsInTheRetryNotice) {
    // First login: TCP up, the handshake never answered.
    Login();
    ConnectGate();
    Login().Login("dev-1", "", "", "");
    network.Last().CompleteConnect();
    // 14.9 s pass without a notice and 15.1 s bring one, which puts the limit at about 15 s.
    Advance(14.9, 0.1);
    EXPECT_TRUE(ui->notices.empty());
    Advance(0.2, 0.1);
    ASSERT_EQ(ui->notices.size(), 1u);
    EXPECT_EQ(ui->notices[0].code, 90001);
    // The stalled connection is dropped too, so that a late handshake on it cannot compete with
    // the retry.
    EXPECT_TRUE(network.Last().disconnected);
    ui->notices[0].onYes();  // the same first login again
    FakeNetConnection& retry = network.Last();
    retry.BringUp();
    AnswerLogin(retry, R"({"type":"S2CLogin","profile":{"_id":"p1"}})");
    EXPECT_TRUE(Login().IsLogin());

    // A relogin whose login reply never comes.
    FakeNetConnection& second = DropAndRelogin(retry);
    second.BringUp();
    // This time the handshake is done and only the login reply is missing, and the same limit
    // applies.
    Advance(15.1, 0.1);
    EXPECT_FALSE(Login().Relogging());
    EXPECT_EQ(ui->Overlay(), 0);
    // Two in all: the one from the stalled first login is still in the list.
    EXPECT_EQ(ui->notices.size(), 2u);
}

TEST_F(LoginManagerTest, RestartStopsAutomaticRelogins) {
    FakeNetConnection& c = LoginGuest();
    // A drop after this belongs to the restart, and a relogin would work against it.
    EventManager::Instance().TriggerEvent(EventManager::Keys::RestartApp);
    const size_t made = network.made.size();
    c.RaiseState(NetWorkState::DISCONNECTED);
    EXPECT_EQ(network.made.size(), made);
}

TEST_F(LoginManagerTest, ReleaseUnregistersEverything) {
    LoginGuest();
    // Shows that the handler was there, so that the zero after Release means something.
    ASSERT_EQ(Net().HandlerCount("QKS2CLogin"), 1u);
    LoginManager::Release();
    EXPECT_EQ(Net().HandlerCount("QKS2CLogin"), 0u);
    EXPECT_EQ(Net().HandlerCount("QKS2CGetItemChange"), 0u);
    EXPECT_EQ(EventManager::Instance().ListenerCount(EventManager::Keys::RestartApp), 0u);
}

}  // namespace
}  // namespace tolvaro

namespace tolvaro {
namespace {

TEST_F(LoginManagerTest, LoginGoesOutEvenWhenTheConnectedStateArrivesAfterTheHandshake) {
    ConnectGate();
    Login().Login("dev-1", "", "", "");
    FakeNetConnection& c = network.Last();
    // The handshake finishes before the CONNECTED state change is delivered.
    c.CompleteConnect(false);
    c.CompleteHandshake();
    // The finished handshake alone has to send the login; waiting for CONNECTED as well would
    // leave it unsent here.
    ASSERT_NE(c.Last("connector.entryHandler.login"), nullptr);
    // The late state change must not upset the login already on its way.
    c.RaiseState(NetWorkState::CONNECTED);
    AnswerLogin(c, R"({"type":"S2CLogin","profile":{"_id":"p1"}})");
    EXPECT_TRUE(Login().IsLogin());
}

}  // namespace
}  // namespace tolvaro
