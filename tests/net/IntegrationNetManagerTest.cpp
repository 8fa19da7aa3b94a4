/*
 * Takes the real client through login, requests, pushes and relogins against the development
 * server, with no proxy in between. Each test logs in as a guest, tells the server how to treat
 * the next request or connection, then pumps the engine until the effect shows. Both sides are
 * checked: what the client's managers and UI report, and which requests the server recorded.
 * Server instructions have to be given before the request they are meant for is sent.
 */
#include <gtest/gtest.h>

#include "net/messages/GeneralMessages.h"
#include "net/messages/IslandMessages.h"
#include "support/LiveNetTest.h"

namespace tolvaro {
namespace {

using testing::DevServerTarget;
using Reason = NetManager::TimeoutReason;

class IntegrationNetManagerTest : public testing::LiveNetTest {
  protected:
    // Either ending of the request is recorded, so that a test can also tell that the other one
    // did not happen.
    void Send(double timeoutSec) {
        NetManager::Instance().Request(
            QKC2SGetItemChange(), "QKS2CGetItemChange",
            [this](const NetManager::S2CPtr& r) { replies.push_back(r); },
            [this](Reason r) { reasons.push_back(r); }, timeoutSec);
    }
    std::vector<NetManager::S2CPtr> replies;
    std::vector<Reason> reasons;
};

TEST_F(IntegrationNetManagerTest, GuestLoginEndToEnd) {
    ASSERT_TRUE(GuestLogin());
    ASSERT_TRUE(firstLogin);
    const QKS2CLogin& r = *firstLogin;
    EXPECT_TRUE(r.Succeed());
    ASSERT_TRUE(r.profile);
    EXPECT_EQ(r.profile->_id, "p100001");
    ASSERT_TRUE(r.islandConfig);
    EXPECT_EQ(r.islandConfig->buildings.size(), 5u);
    EXPECT_EQ(r.islandConfig->buildings[4].prices.back(), 144000);
    ASSERT_TRUE(r.raidTarget && r.raidTarget->target);
    EXPECT_EQ(r.raidTarget->petList[0], 1);
    ASSERT_TRUE(r.spin_section);
    EXPECT_EQ(r.spin_section->size(), 4u);
    EXPECT_EQ(r.islandList.size(), 5u);
    // The server's time is in milliseconds; a value in seconds would be about a thousand times too
    // small to pass.
    EXPECT_GT(r.serverTime, 1700000000000);
    // The client's server clock has run on since the reply arrived, so the two differ by the time
    // passed. 5000 ms leaves room for a slow machine.
    EXPECT_NEAR(static_cast<double>(LoginManager::Instance().getServerTime()),
                static_cast<double>(r.serverTime), 5000.0);
    EXPECT_EQ(NetManager::Instance().ConnectorPort(), Server().ConnectorPort());

    auto logins = Server().Requests("connector.entryHandler.login");
    ASSERT_FALSE(logins.empty());
    const json::object& body = logins.back().body;
    EXPECT_EQ(body.at("udid").as_string(), udid);
    // 0 marks a first login. The relogins further down send 1.
    EXPECT_EQ(body.at("reconnect").as_int64(), 0);
    // A guest's body has no fbName key at all, not an empty one.
    EXPECT_FALSE(body.contains("fbName"));
    // The offline-changes check went out after the first login.
    EXPECT_TRUE(
        WaitFor([&] { return !Server().Requests("logic.logicHandler.getItemChange").empty(); }, 5));
}

TEST_F(IntegrationNetManagerTest, RequestAnswered) {
    ASSERT_TRUE(GuestLogin());
    // The type on the wire has no QK in front, while the name given to Request and the class it is
    // decoded into do.
    json::object reply{
        {"type", "S2CGetItemChange"},
        {"errorCode", 0},
        {"itemChangeList", json::array{json::object{{"itemType", 0}, {"itemCount", 500}}}}};
    // Queued for this player only, and before Send, so that the request finds it waiting.
    ASSERT_TRUE(Server().QueueReply("logic.logicHandler.getItemChange", reply, Me()));
    Send(5);
    ASSERT_TRUE(WaitFor([&] { return !replies.empty() || !reasons.empty(); }));
    ASSERT_EQ(replies.size(), 1u);
    // The cast succeeds only if the reply was decoded into its own message class and not just into
    // the common base.
    auto* changes = dynamic_cast<QKS2CGetItemChange*>(replies[0].get());
    ASSERT_NE(changes, nullptr);
    ASSERT_TRUE(changes->itemChangeList);
    EXPECT_EQ(changes->itemChangeList->size(), 1u);
    // An answered request must also take its time-out with it; one left behind could still report
    // a failure later.
    EXPECT_EQ(NetManager::Instance().PendingTimeoutCount(), 0u);
}

// Covers both ways a request can time out: the reply never comes, or it comes after the request
// has been given up.
TEST_F(IntegrationNetManagerTest, WithheldReplyTimesOutAndALateReplyIsDropped) {
    ASSERT_TRUE(GuestLogin());
    ASSERT_TRUE(Server().Withhold("logic.logicHandler.getItemChange", 1, Me()));
    Send(1.0);
    ASSERT_TRUE(WaitFor([&] { return !reasons.empty(); }, 5)) << replies.size() << " replies";
    EXPECT_EQ(reasons, std::vector<Reason>{Reason::Timeout});

    reasons.clear();
    // The reply comes seconds after the time-out, so that a busy machine cannot hand both over
    // in one frame.
    ASSERT_TRUE(Server().DelayReply("logic.logicHandler.getItemChange", 3000, 1, Me()));
    // The time-out falls at 0.5 s and the reply comes at about 3 s. The 3.5 s pumped afterwards
    // end near 4 s, past the late reply.
    Send(0.5);
    ASSERT_TRUE(WaitFor([&] { return !reasons.empty(); }, 5));
    EXPECT_EQ(reasons, std::vector<Reason>{Reason::Timeout});
    Pump(3.5);  // the delayed reply arrives and must be dropped
    // replies is not cleared between the two halves, so this covers the withheld request as well.
    EXPECT_TRUE(replies.empty());
    EXPECT_EQ(NetManager::Instance().PendingTimeoutCount(), 0u);
}

TEST_F(IntegrationNetManagerTest, PushReachesItsRegisteredHandler) {
    ASSERT_TRUE(GuestLogin());
    int pushes = 0;
    // Stays -1 if the push arrives as another type or without its gameMessage, which the last
    // check then catches.
    int64_t time = -1;
    // The handler writes to the locals above. Declared after them, the connection object is
    // destroyed before they are.
    ScopedConnection handler = NetManager::Instance().RegisterS2C(
        "QKS2CPushGameMessage", [&](const NetManager::S2CPtr& r) {
            ++pushes;
            auto* m = dynamic_cast<QKS2CPushGameMessage*>(r.get());
            if (m && m->gameMessage)
                time = m->gameMessage->time;
        });
    json::object push{{"type", "S2CPushGameMessage"},
                      {"gameMessage", json::object{{"type", 0}, {"time", 1767225600123}}}};
    ASSERT_EQ(Server().Push(push, Me()), 1);
    ASSERT_TRUE(WaitFor([&] { return pushes > 0; }, 5));
    // Pumps on after the first push, so that a second delivery of the same one would be counted.
    Pump(0.2);
    EXPECT_EQ(pushes, 1);
    EXPECT_EQ(time, 1767225600123);
}

TEST_F(IntegrationNetManagerTest, DroppedOrKickedConnectorReloginsSilently) {
    ASSERT_TRUE(GuestLogin());
    for (bool kick : {false, true}) {
        // The server's record keeps growing over both passes, so each pass compares with its own
        // starting count.
        const size_t loginsBefore = Server().Requests("connector.entryHandler.login").size();
        if (kick)
            ASSERT_EQ(Server().Kick(DevServerTarget::Uid(udid)), 1);
        else
            ASSERT_EQ(Server().Drop(DevServerTarget::Uid(udid)), 1);
        // Relogging has to be seen first: right after the drop the client may not have noticed
        // yet, and IsLogin would still hold from the old connection.
        ASSERT_TRUE(WaitFor([] { return LoginManager::Instance().Relogging(); }, 10)) << kick;
        EXPECT_EQ(ui->Overlay(), 1);
        ASSERT_TRUE(WaitFor([] { return LoginManager::Instance().IsLogin(); }, 15)) << kick;
        EXPECT_FALSE(LoginManager::Instance().Relogging());
        // The resource check after the relogin answers on a later frame.
        EXPECT_TRUE(WaitFor([this] { return ui->Overlay() == 0; }, 5)) << kick;
        // Silent means that the player sees the waiting overlay but is asked nothing.
        EXPECT_TRUE(ui->notices.empty());
        auto logins = Server().Requests("connector.entryHandler.login");
        ASSERT_GT(logins.size(), loginsBefore);
        EXPECT_EQ(logins.back().body.at("reconnect").as_int64(), 1);
    }
}

TEST_F(IntegrationNetManagerTest, AlternateHostReachesGateAndConnector) {
    // Set before the login, since the choice of host must be in place when the client first
    // connects to the gate.
    LocalStorage::SetBool(LocalStorage::Key::UseAlternateHost, true);
    ASSERT_TRUE(GuestLogin());
    // Only the host differs under this setting; the connector's port is still the server's own.
    EXPECT_EQ(NetManager::Instance().ConnectorHost(), "localhost");
    EXPECT_EQ(NetManager::Instance().ConnectorPort(), Server().ConnectorPort());
    auto gates = Server().Requests("gate.gateHandler.queryEntry");
    ASSERT_FALSE(gates.empty());
}

}  // namespace
}  // namespace tolvaro
