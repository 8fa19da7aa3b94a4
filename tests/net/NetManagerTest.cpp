/*
 * Drives NetManager through fake connections that record what is sent and let a test play the
 * server. A run usually goes from the gate query to the connector and the login, and then to
 * requests of the test's own, which are answered by id, left to time out or cut off. Time moves
 * only when a test calls Step or Advance, so limits can be checked on both sides. The tests hold
 * the manager to one main rule: while it lives, a request ends once, by a reply, a reason given to
 * its time-out handler, or a log line.
 */
#include "net/NetManager.h"

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/SceneLoader.h"
#include "net/messages/GeneralMessages.h"
#include "net/messages/LoginMessages.h"
#include "net/messages/SocialMessages.h"
#include "support/NetTestSupport.h"

namespace tolvaro {
namespace {

using testing::FakeNetConnection;
using Reason = NetManager::TimeoutReason;

class NetManagerTest : public testing::NetTest {
  protected:
    // A request whose outcome lands in `replies` / `reasons`.
    void Send(double timeoutSec = 10.0, bool withTimeout = true) {
        // Both handlers write to the fixture, so a test reads the outcome from the two vectors.
        // With `withTimeout` false the manager gets an empty handler and has nobody to tell of a
        // failure.
        Net().Request(
            QKC2SGetItemChange(), "QKS2CGetItemChange",
            [this](const NetManager::S2CPtr& r) { replies.push_back(r); },
            withTimeout ? NetManager::TimeoutHandler([this](Reason r) { reasons.push_back(r); })
                        : nullptr,
            timeoutSec);
    }
    // Logged in, with the login's own follow-up request answered, so nothing else waits.
    FakeNetConnection& LoggedIn() {
        FakeNetConnection& c = LoginGuest();
        AnswerItemChange(c);
        return c;
    }
    // Answers what the login itself sends: the offline-changes check and the daily wheel's
    // configuration.
    static void AnswerItemChange(FakeNetConnection& c) {
        // Last gives null when no such request went out, and that answer is then skipped.
        if (const auto* check = c.Last("logic.logicHandler.getItemChange"))
            c.Answer(check->id, Obj(R"({"type":"S2CGetItemChange"})"));
        if (const auto* wheel = c.Last("logic.logicHandler.getDailyWheelConfig"))
            c.Answer(wheel->id, Obj(R"({"type":"S2CGetDailyWheelConfig","errorCode":1})"));
    }
    // SetUp does not empty these two, so a test that restarts the fixture in a loop must clear
    // them itself.
    std::vector<NetManager::S2CPtr> replies;
    std::vector<Reason> reasons;
};

TEST_F(NetManagerTest, GateQueryFindsTheConnectorAndAnnouncesIt) {
    int connected = 0;
    // Registered before the gate is contacted, so that the event raised while the answer is
    // handled is counted.
    testing::TestConnections() += EventManager::Instance().AddListener(
        EventManager::Keys::OnConnectServer, [&](IEventParam*) { ++connected; });
    Login();
    Net().ConnectToGateServer("");
    FakeNetConnection& gate = network.Last();
    EXPECT_EQ(gate.host, "127.0.0.1");
    EXPECT_EQ(gate.port, 3009);
    // The query goes out once the connection is up.
    gate.BringUp();
    ASSERT_EQ(gate.requests.size(), 1u);
    EXPECT_EQ(gate.requests[0].route, "gate.gateHandler.queryEntry");
    // Compared as text, so the order of the fields counts as well as their values.
    EXPECT_EQ(json::Serialize(gate.requests[0].body),
              R"({"deviceId":"dev-1","platform":0,"appVersion":50})");
    gate.Answer(gate.requests[0].id, Obj(R"({"code":0,"host":"127.0.0.2","port":4010,
        "loginFlag":1,"luaMd5":"m","minAppVersion":50})"));
    EXPECT_EQ(connected, 1);
    EXPECT_EQ(Net().ConnectorHost(), "127.0.0.2");
    EXPECT_EQ(Net().ConnectorPort(), 4010);
    EXPECT_EQ(Net().LOGIN_FLAG, 1);
    EXPECT_EQ(Net().scriptMd5, "m");
    // The gate is needed for this one answer; the login then uses a connection of its own to the
    // host and port just received.
    EXPECT_TRUE(gate.disconnected);
}

TEST_F(NetManagerTest, GateFailuresStopTheLogin) {
    struct Case {
        const char* reply;
        int connectEvents, versionEvents, updateDialogs;
        std::vector<std::pair<int, bool>> netNotices;
        bool gateDropped;
    };
    // The last row asks for version 51 while the client reports 50, so the update dialog appears
    // and no connect event is raised; a minimum of 50 passes in the test above. Error codes 6 and
    // 7 show a notice and leave the gate connected, while code 500 drops it without a notice.
    const Case cases[] = {
        {R"({"code":500})", 0, 0, 0, {}, true},
        {R"({"code":0,"errorCode":6})", 0, 0, 0, {{6, false}}, false},
        {R"({"code":0,"errorCode":7})", 0, 0, 0, {{7, false}}, false},
        {R"({"code":0,"host":"127.0.0.1","port":1,"minAppVersion":51})", 0, 1, 1, {}, true},
    };
    for (const Case& c : cases) {
        // Each row needs new managers and counters. TearDown comes first because the framework has
        // already run SetUp once and runs the final TearDown itself. Listeners are added after
        // this restart.
        TearDown();
        SetUp();
        int connected = 0, version = 0;
        testing::TestConnections() += EventManager::Instance().AddListener(
            EventManager::Keys::OnConnectServer, [&](IEventParam*) { ++connected; });
        testing::TestConnections() += EventManager::Instance().AddListener(
            EventManager::Keys::UpdateNewVersion, [&](IEventParam*) { ++version; });
        ConnectGate(c.reply);
        EXPECT_EQ(connected, c.connectEvents) << c.reply;
        EXPECT_EQ(version, c.versionEvents) << c.reply;
        EXPECT_EQ(ui->updateShown, c.updateDialogs) << c.reply;
        EXPECT_EQ(ui->netNotices, c.netNotices) << c.reply;
        EXPECT_EQ(network.Last().disconnected, c.gateDropped) << c.reply;
    }
}

TEST_F(NetManagerTest, AlternateHostIsUsedForGateAndConnector) {
    // Must be set before connecting, since the gate's address already depends on it.
    LocalStorage::SetBool(LocalStorage::Key::UseAlternateHost, true);
    ConnectGate(R"({"code":0,"host":"127.0.0.9","port":4010})");
    EXPECT_EQ(network.made[0]->host, "localhost");
    Login().Login("dev-1", "", "", "");
    EXPECT_EQ(network.Last().host, "localhost");
    EXPECT_EQ(network.Last().port, 4010);
}

TEST_F(NetManagerTest, RefusalsAreReportedOnTheNextTickNotDuringTheCall) {
    Login();
    Send();
    // Still empty straight after Send: a caller is not called back from inside its own Request, so
    // it can finish its setup first.
    EXPECT_TRUE(reasons.empty());
    Step(0.016);
    EXPECT_EQ(reasons, std::vector<Reason>{Reason::NotConnected});

    // Connected, not yet logged in: only the login request may go out.
    reasons.clear();
    ConnectGate();
    Login().Login("dev-1", "", "", "");
    network.Last().BringUp();
    // The refused request is neither sent nor left waiting, which is why the counts below still
    // show the login request alone.
    Send();
    Step(0.016);
    EXPECT_EQ(reasons, std::vector<Reason>{Reason::NotLogin});
    EXPECT_EQ(network.Last().requests.size(), 1u);  // the login request alone
    EXPECT_EQ(Net().PendingTimeoutCount(), 1u) << "only the login request waits";
}

TEST_F(NetManagerTest, TimeOutDropsTheLateReply) {
    FakeNetConnection& c = LoggedIn();
    Send(2.0);
    const uint32_t id = c.requests.back().id;
    EXPECT_EQ(Net().PendingTimeoutCount(), 1u);
    // 1.9 seconds is just inside the limit of 2.0, and the next 0.2 brings the total to 2.1.
    Advance(1.9);
    EXPECT_TRUE(reasons.empty());
    Advance(0.2);
    EXPECT_EQ(reasons, std::vector<Reason>{Reason::Timeout});
    EXPECT_EQ(Net().PendingTimeoutCount(), 0u);
    // The answer carries the right id, but the request has already ended with Timeout, and no late
    // handler was given.
    c.Answer(id, Obj(R"({"type":"S2CGetItemChange"})"));
    EXPECT_TRUE(replies.empty());
}

TEST_F(NetManagerTest, AReplyAfterTheTimeOutReachesTheLateHandlerGivenForIt) {
    FakeNetConnection& c = LoggedIn();
    std::vector<NetManager::S2CPtr> late;
    auto send = [&] {
        Net().Request(
            QKC2SGetItemChange(), "QKS2CGetItemChange",
            [this](const NetManager::S2CPtr& r) { replies.push_back(r); },
            [this](Reason r) { reasons.push_back(r); }, 2.0,
            [&late](const NetManager::S2CPtr& r) { late.push_back(r); });
        return c.requests.back().id;
    };
    c.Answer(send(), Obj(R"({"type":"S2CGetItemChange"})"));
    EXPECT_EQ(replies.size(), 1u);
    EXPECT_TRUE(late.empty()) << "in time: the response handler alone";

    // Two requests wait together and are answered in the opposite order, so each reply has to be
    // matched by its id.
    const uint32_t slow = send();
    const uint32_t garbled = send();
    Advance(2.1);
    EXPECT_EQ(reasons, (std::vector<Reason>{Reason::Timeout, Reason::Timeout}));
    c.Answer(garbled, Obj(R"({"errorCode":0})"));  // unrecognized: logged, nobody called
    c.Answer(slow, Obj(R"({"type":"S2CGetItemChange"})"));
    ASSERT_EQ(late.size(), 1u);
    EXPECT_NE(dynamic_cast<QKS2CGetItemChange*>(late[0].get()), nullptr);
    // The late reply adds neither a normal reply nor another reason: the first request's reply and
    // the two time-outs remain the totals.
    EXPECT_EQ(replies.size(), 1u);
    EXPECT_EQ(reasons.size(), 2u);
    EXPECT_EQ(Net().PendingTimeoutCount(), 0u);
}

TEST_F(NetManagerTest, AReplyReachesItsCallerWithoutAnyRegisteredHandler) {
    FakeNetConnection& c = LoginGuest();
    ASSERT_EQ(Net().HandlerCount("QKS2CGetItemChange"), 1u);  // the login's own check
    const auto* check = c.Last(QKC2SGetItemChange().Route());
    ASSERT_NE(check, nullptr);
    c.Answer(check->id, Obj(R"({"type":"S2CGetItemChange","errorCode":0})"));
    ASSERT_EQ(Net().HandlerCount("QKS2CGetItemChange"), 0u);  // its answer ends it
    // The login may still have other requests waiting, so the count is compared with this value
    // and not with zero.
    const size_t waiting = Net().PendingTimeoutCount();
    Send();
    c.Answer(c.requests.back().id, Obj(R"({"type":"S2CGetItemChange","errorCode":0})"));
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_NE(dynamic_cast<QKS2CGetItemChange*>(replies[0].get()), nullptr);
    EXPECT_EQ(Net().PendingTimeoutCount(), waiting);
    // Eleven seconds is past Send's default limit of 10, so a timer that outlived its reply would
    // show up in `reasons`.
    Advance(11);
    EXPECT_TRUE(reasons.empty());
}

TEST_F(NetManagerTest, UnrecognizedRepliesAreLoggedAndTheCallerTimesOut) {
    FakeNetConnection& c = LoggedIn();
    std::vector<std::string> lines;
    Log::SetSink([&](LogLevel, const std::string& line) { lines.push_back(line); });
    Send(1.0);
    // The class name is looked up as "QK" followed by the body's type. This body has no type, so
    // the logged name is the bare prefix.
    c.Answer(c.requests.back().id, Obj(R"({"errorCode":0})"));
    // The sink holds a reference to the local `lines`, so it is removed before the test goes on.
    Log::SetSink(nullptr);
    EXPECT_TRUE(replies.empty());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "[ProtocolError] Unrecognized protocol: QK"),
              lines.end());
    // An unreadable reply does not end the request. Its timer keeps running and fires after the
    // 1.0 second limit.
    Advance(1.1);
    EXPECT_EQ(reasons, std::vector<Reason>{Reason::Timeout});
}

// Runs each way a request can end twice, with and without a time-out handler, and adds up replies,
// reasons and log lines. The sum must be 1: less means a caller was forgotten, more means it was
// told twice.
TEST_F(NetManagerTest, EveryRequestEndsExactlyOnceWithOrWithoutATimeOutHandler) {
    enum class Then { Reply, LateReply, Drop, Disconnect, Refused };
    struct Case {
        const char* name;
        Then then;
        size_t replies;
        std::vector<Reason> reasons;  // with a time-out handler; without one, the end is logged
    };
    const Case cases[] = {
        {"reply in time", Then::Reply, 1, {}},
        {"reply after the time-out", Then::LateReply, 0, {Reason::Timeout}},
        {"connection dropped by the server", Then::Drop, 0, {Reason::ConnectionLost}},
        {"connection dropped by the client", Then::Disconnect, 0, {Reason::ConnectionLost}},
        {"not connected", Then::Refused, 0, {Reason::NotConnected}},
    };
    for (const Case& c : cases) {
        for (bool withTimeout : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (withTimeout ? ", onTimeout" : ", no onTimeout"));
            TearDown();
            SetUp();
            replies.clear();
            reasons.clear();
            int logged = 0;
            Log::SetSink([&](LogLevel, const std::string& line) {
                if (line.find("QKS2CGetItemChange ended without a reply") != std::string::npos)
                    ++logged;
            });
            // Stays null in the Refused case, where nothing is connected; the branches that use it
            // belong to the other cases.
            FakeNetConnection* connection = nullptr;
            if (c.then == Then::Refused)
                Login();
            else
                connection = &LoggedIn();
            Send(2.0, withTimeout);
            const uint32_t id = connection ? connection->requests.back().id : 0;
            switch (c.then) {
                case Then::Reply:
                    connection->Answer(id, Obj(R"({"type":"S2CGetItemChange"})"));
                    break;
                case Then::LateReply:
                    Advance(2.1);
                    connection->Answer(id, Obj(R"({"type":"S2CGetItemChange"})"));
                    break;
                case Then::Drop:
                    connection->RaiseState(NetWorkState::DISCONNECTED);
                    break;
                case Then::Disconnect:
                    Net().Disconnect();
                    break;
                case Then::Refused:
                    break;
            }
            // Goes past the 2.0 second limit, so a second ending would have time to appear. It
            // also provides the tick on which a refusal is reported.
            Advance(3);
            Log::SetSink(nullptr);
            // For a late reply without a handler this is 0 + 0 + 1: the time-out is logged, and
            // the reply that follows adds nothing.
            const size_t endings = replies.size() + reasons.size() + static_cast<size_t>(logged);
            EXPECT_EQ(endings, 1u);
            EXPECT_EQ(replies.size(), c.replies);
            if (withTimeout)
                EXPECT_EQ(reasons, c.reasons);
            else
                EXPECT_EQ(logged, c.replies == 0 ? 1 : 0);
            EXPECT_EQ(Net().PendingTimeoutCount(), 0u);
        }
    }
}

TEST_F(NetManagerTest, ALostConnectionEndsItsRequestsAtOnceAndNewIdsAreNotTakenForThem) {
    FakeNetConnection& first = LoggedIn();
    Send(3.0);
    const uint32_t oldId = first.requests.back().id;
    // The server drops the connection; the relogin's connection numbers requests from 1 again.
    first.RaiseState(NetWorkState::DISCONNECTED);
    EXPECT_EQ(reasons, std::vector<Reason>{Reason::ConnectionLost});
    // The manager has opened a new connection by itself in response to the drop.
    FakeNetConnection& second = network.Last();
    ASSERT_NE(&second, &first);
    second.BringUp();
    second.Answer(second.Last("connector.entryHandler.login")->id,
                  Obj(R"({"type":"S2CLogin","reconnect":1})"));
    AnswerItemChange(second);
    Send(3.0);
    const uint32_t newId = second.requests.back().id;
    // Shows that numbering really began again, so the new id can equal one the lost connection had
    // used.
    ASSERT_LE(newId, oldId + 1);
    second.Answer(newId, Obj(R"({"type":"S2CGetItemChange"})"));
    EXPECT_EQ(replies.size(), 1u);
    // Passes the old request's limit of 3.0 seconds. Had its timer survived the drop, a Timeout
    // would follow the ConnectionLost already recorded.
    Advance(3.1);
    EXPECT_EQ(reasons, std::vector<Reason>{Reason::ConnectionLost});
    EXPECT_EQ(Net().PendingTimeoutCount(), 0u);
}

// Handlers for one type are called in the order they registered. A type nobody listens to, or one
// that does not exist, changes nothing for the others.
TEST_F(NetManagerTest, PushesReachEveryHandlerOnceInOrder) {
    FakeNetConnection& c = LoginGuest();
    std::vector<std::string> calls;
    ScopedConnection a = Net().RegisterS2C(
        "QKS2CGetGifts", [&](const NetManager::S2CPtr&) { calls.push_back("a"); });
    ScopedConnection b = Net().RegisterS2C("QKS2CGetGifts", [&](const NetManager::S2CPtr& r) {
        calls.push_back("b");
        EXPECT_EQ(dynamic_cast<QKS2CGetGifts&>(*r).sendCD, 3);
    });
    c.Push(Obj(R"({"type":"S2CGetGifts","sendCD":3})"));
    c.Push(Obj(R"({"type":"S2CSpin"})"));  // parsed, nobody registered
    c.Push(Obj(R"({"type":"S2CNoSuchThing"})"));
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    // Ends only this registration, so the next push adds a single "b" to the list.
    a.Disconnect();
    c.Push(Obj(R"({"type":"S2CGetGifts","sendCD":3})"));
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "b"}));
    b.Disconnect();
    EXPECT_EQ(Net().HandlerCount("QKS2CGetGifts"), 0u);
}

TEST_F(NetManagerTest, PushHandlersEndWithTheirConnectionWhicheverGoesFirst) {
    FakeNetConnection& c = LoginGuest();
    int pushes = 0;
    {
        ScopedConnection owner =
            Net().RegisterS2C("QKS2CGetGifts", [&](const NetManager::S2CPtr&) { ++pushes; });
        // A handler that ends another while the push is delivered: the other still gets this one.
        ScopedConnection ender = Net().RegisterS2C(
            "QKS2CGetGifts", [&](const NetManager::S2CPtr&) { owner.Disconnect(); });
        ScopedConnection late =
            Net().RegisterS2C("QKS2CGetGifts", [&](const NetManager::S2CPtr&) { ++pushes; });
        c.Push(Obj(R"({"type":"S2CGetGifts"})"));
        // `owner` counts 1 before `ender` disconnects it, and `late` makes it 2, so removing a
        // handler during delivery does not skip the ones behind it.
        EXPECT_EQ(pushes, 2);
    }
    c.Push(Obj(R"({"type":"S2CGetGifts"})"));  // their owner is gone: nobody is called
    EXPECT_EQ(pushes, 2);
    EXPECT_EQ(Net().HandlerCount("QKS2CGetGifts"), 0u);

    ScopedConnection outlives =
        Net().RegisterS2C("QKS2CGetGifts", [&](const NetManager::S2CPtr&) { ++pushes; });
    // `outlives` now refers to a manager that is gone, and the next Net() call works with a new
    // one.
    NetManager::DestroySelf();
    ScopedConnection fresh =
        Net().RegisterS2C("QKS2CGetGifts", [&](const NetManager::S2CPtr&) { ++pushes; });
    outlives.Disconnect();  // ends nothing of the new manager's
    // The one left is `fresh`: a connection from the old manager must not remove a registration in
    // the new one, though both are for the same type.
    EXPECT_EQ(Net().HandlerCount("QKS2CGetGifts"), 1u);
}

// Masking applies to the log line alone. The token and the e-mail address are absent from it, the
// id and name stay readable, and the body sent to the server still holds the real token.
TEST_F(NetManagerTest, RequestLogLinesHideSecrets) {
    std::vector<std::string> lines;
    Log::SetSink([&](LogLevel, const std::string& line) { lines.push_back(line); });
    ConnectGate();
    Login().Login("dev-1", "tok-SECRET", "fb-1", "", "", "", "Ann", "ann@example.com");
    network.Last().BringUp();
    Log::SetSink(nullptr);
    std::string requestLine;
    for (const auto& l : lines)
        if (l.find("Request(): Route=connector.entryHandler.login") != std::string::npos)
            requestLine = l;
    // Without this check the searches for hidden text would also succeed on an empty string, when
    // no line was logged at all.
    ASSERT_FALSE(requestLine.empty());
    EXPECT_EQ(requestLine.find("tok-SECRET"), std::string::npos);
    EXPECT_EQ(requestLine.find("ann@example.com"), std::string::npos);
    EXPECT_NE(requestLine.find("\"fbId\":\"fb-1\""), std::string::npos);
    EXPECT_NE(requestLine.find("\"fbName\":\"Ann\""), std::string::npos);
    EXPECT_EQ(network.Last().requests.back().body.at("fbToken").as_string(), "tok-SECRET");
}

// Each reason maps to its own code: a time-out to -200, no connection to 90001 and no login to
// -100.
TEST_F(NetManagerTest, TimeOutNoticesNameTheReason) {
    NetManager::showTimeOutPop(Reason::Timeout, nullptr);
    NetManager::showTimeOutPop(Reason::NotConnected, nullptr);
    NetManager::showTimeOutPop(Reason::NotLogin, nullptr);
    ASSERT_EQ(ui->notices.size(), 3u);
    EXPECT_EQ(ui->notices[0].code, -200);
    EXPECT_EQ(ui->notices[1].code, 90001);
    EXPECT_EQ(ui->notices[2].code, -100);
}

TEST_F(NetManagerTest, DestroySelfDropsConnectionsAndTimers) {
    FakeNetConnection& c = LoginGuest();
    Send(1.0);
    // Unlike Disconnect, which reports ConnectionLost, destroying the manager ends its waiting
    // requests silently.
    NetManager::DestroySelf();
    EXPECT_TRUE(c.disconnected);
    EXPECT_FALSE(NetManager::HasInstance());
    LoginManager::Release();
    // Runs past the 1.0 second limit, to show that no timer of the destroyed manager still calls
    // the handler.
    Advance(2);
    EXPECT_TRUE(reasons.empty());
}

TEST_F(NetManagerTest, LivesAcrossSceneLoadsAndDisconnectsWhenTheEngineQuits) {
    FakeNetConnection& c = LoggedIn();
    Node& own = Net().node();
    EXPECT_EQ(own.name(), "NetManager");
    // Nodes of the persistent scene are kept when another scene loads, so the connection does not
    // depend on which scene is open.
    EXPECT_EQ(own.scene(), &SceneLoader::PersistentScene());
    EXPECT_FALSE(c.disconnected);
    // Asked in the middle of a frame: the connection goes at the end of that frame.
    bool stillUp = false;
    // Quit is called during Update and the connection checked right after it, within the same
    // frame. `stillUp` starts as false, so finding it true also proves that the hook ran.
    Engine::Instance().AddHook(Engine::Phase::Update, [&] {
        Engine::Instance().Quit(0);
        stillUp = !c.disconnected;
    });
    Step(0.02);
    EXPECT_TRUE(stillUp);
    EXPECT_TRUE(c.disconnected);
    EXPECT_FALSE(Net().HasConnector());
    // The service itself stays for the ordered release after the loop.
    EXPECT_TRUE(NetManager::HasInstance());
}

}  // namespace
}  // namespace tolvaro
