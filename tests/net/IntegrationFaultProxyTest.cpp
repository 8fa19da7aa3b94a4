/*
 * Runs the real client against the development server with a proxy on the connector's path, and
 * checks how requests and the login end when the stream breaks. SetUp makes the gate's reply name
 * the proxy's port, so the connector traffic passes through it. Tests arm a fault after logging
 * in, send one request and pump until it settles. A request's outcome is collected in replies or
 * reasons, or shows as a log line when it was sent without a time-out handler. The proxy's count
 * of accepted connections shows that the client has connected again.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "engine/Log.h"
#include "net/messages/GeneralMessages.h"
#include "support/FaultProxy.h"
#include "support/LiveNetTest.h"

namespace tolvaro {
namespace {

using testing::FaultProxy;
using Reason = NetManager::TimeoutReason;

// The client reaches the connector through a proxy that breaks the server's stream; it must
// recover by itself or report, never crash, and never leave a request waiting for ever.
class IntegrationFaultProxyTest : public testing::LiveNetTest {
  protected:
    void SetUp() override {
        LiveNetTest::SetUp();
        // A skip or fatal failure in the base returns only from the base's SetUp, so it has to be
        // checked here before the server is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        proxy = std::make_unique<FaultProxy>(Server().ConnectorPort());
        // The gate tells the client where the connector is. Naming the proxy's port here is what
        // puts the proxy in between, so the reply must be queued before a test logs in.
        json::object gate{{"code", 0},      {"host", "127.0.0.1"}, {"port", proxy->Port()},
                          {"loginFlag", 1}, {"luaMd5", "m"},       {"minAppVersion", 50}};
        ASSERT_TRUE(Server().QueueReply("gate.gateHandler.queryEntry", gate));
    }
    void TearDown() override {
        // The base is torn down first, while the proxy its connections run through still exists.
        LiveNetTest::TearDown();
        proxy.reset();
    }
    void Send(double timeoutSec, bool withTimeout = true) {
        NetManager::Instance().Request(
            QKC2SGetItemChange(), "QKS2CGetItemChange",
            [this](const NetManager::S2CPtr& r) { replies.push_back(r); },
            withTimeout ? NetManager::TimeoutHandler([this](Reason r) { reasons.push_back(r); })
                        : nullptr,
            timeoutSec);
    }
    // A request sent without a time-out handler that gets no reply never makes this true, so such
    // a request needs a fixed pump instead.
    bool Settled() const { return !replies.empty() || !reasons.empty(); }

    std::unique_ptr<FaultProxy> proxy;
    std::vector<NetManager::S2CPtr> replies;
    std::vector<Reason> reasons;
};

TEST_F(IntegrationFaultProxyTest, PackagesInPiecesStillWork) {
    // Set before the login, so that the handshake and the large login reply also arrive in pieces.
    proxy->SetDeliverInPieces(true);
    ASSERT_TRUE(GuestLogin());
    // One accepted connection means that the client did not drop and reconnect on the way.
    EXPECT_EQ(proxy->Accepted(), 1);
    ASSERT_TRUE(firstLogin && firstLogin->profile);
    EXPECT_EQ(firstLogin->profile->_id, "p100001");
    Send(5);
    ASSERT_TRUE(WaitFor([&] { return Settled(); }));
    EXPECT_EQ(replies.size(), 1u);
}

TEST_F(IntegrationFaultProxyTest, BrokenStreamsEndInARelogin) {
    ASSERT_TRUE(GuestLogin());
    const FaultProxy::Fault faults[] = {FaultProxy::Fault::CloseMidHeader,
                                        FaultProxy::Fault::CloseMidBody, FaultProxy::Fault::Reset};
    // Read after the login, so that only connections made because of a fault count as new.
    int connections = proxy->Accepted();
    for (FaultProxy::Fault fault : faults) {
        replies.clear();
        reasons.clear();
        proxy->Arm(fault);
        Send(2.0);
        // The reply is cut: the connection drops and the cut request ends with it; the login
        // service logs in again through the proxy.
        ASSERT_TRUE(WaitFor([&] { return proxy->Accepted() > connections; }, 10))
            << static_cast<int>(fault);
        // The relogin's connection becomes the new baseline; otherwise the next fault's wait would
        // be met at once by this one.
        connections = proxy->Accepted();
        ASSERT_TRUE(WaitFor([&] { return LoginManager::Instance().IsLogin() && Settled(); }, 15))
            << static_cast<int>(fault);
        EXPECT_TRUE(replies.empty());
        // The reason must be the lost connection and not the time-out: the request ends when the
        // stream breaks, without waiting for its 2 s.
        EXPECT_EQ(reasons, std::vector<Reason>{Reason::ConnectionLost});
        EXPECT_EQ(NetManager::Instance().PendingTimeoutCount(), 0u);
        // The resource check after the relogin answers on a later frame.
        EXPECT_TRUE(WaitFor([this] { return ui->Overlay() == 0; }, 5));
        EXPECT_TRUE(ui->notices.empty());
    }
}

// Runs four faults, each with and without a time-out handler, eight passes in one session.
// Whatever the fault, a request may end only once: through its handler if it has one, otherwise
// through one log line.
TEST_F(IntegrationFaultProxyTest, EveryRequestEndsExactlyOnce) {
    enum class Fault { Drop, Kick, LateReply, CutMidBody };
    struct Case {
        const char* name;
        Fault fault;
    };
    const Case cases[] = {
        {"connection dropped", Fault::Drop},
        {"kicked", Fault::Kick},
        {"reply after the time-out", Fault::LateReply},
        {"reply cut mid-body", Fault::CutMidBody},
    };
    constexpr const char* kRoute = "logic.logicHandler.getItemChange";
    ASSERT_TRUE(GuestLogin());
    for (const Case& c : cases) {
        for (bool withTimeout : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (withTimeout ? ", onTimeout" : ", no onTimeout"));
            // Logged in, with the login's own follow-up answered.
            ASSERT_TRUE(WaitFor(
                [] {
                    // The relogin from the pass before may still be under way, and a request of
                    // its own would disturb the counts below.
                    return LoginManager::Instance().IsLogin() &&
                           NetManager::Instance().PendingTimeoutCount() == 0;
                },
                15));
            replies.clear();
            reasons.clear();
            std::atomic<int> logged{0};
            std::atomic<int> kicks{0};
            Log::SetSink([&](LogLevel, const std::string& line) {
                if (line.find("QKS2CGetItemChange ended without a reply") != std::string::npos)
                    ++logged;
                if (line.find("OnDisconnect(): kicked by the server") != std::string::npos)
                    ++kicks;
            });
            switch (c.fault) {
                case Fault::Drop:
                case Fault::Kick:
                    // With its reply withheld the request is still open when the connection goes;
                    // an answered one would have nothing left to end.
                    ASSERT_TRUE(Server().Withhold(kRoute, 1, Me()));
                    Send(1.0, withTimeout);
                    // Gives the request time to reach the server, yet stays well inside its 1 s
                    // time-out, so the drop or kick is what ends it.
                    Pump(0.2);
                    if (c.fault == Fault::Drop)
                        ASSERT_EQ(Server().Drop(Me()), 1);
                    else
                        ASSERT_EQ(Server().Kick(Me()), 1);
                    break;
                case Fault::LateReply:
                    // Seconds after the time-out: a busy machine cannot hand both over in one
                    // frame.
                    ASSERT_TRUE(Server().DelayReply(kRoute, 3000, 1, Me()));
                    // The time-out falls at 1 s and the reply comes at about 3 s, both within the
                    // 4 s pumped below, so a reply wrongly delivered would show up in replies.
                    Send(1.0, withTimeout);
                    break;
                case Fault::CutMidBody:
                    proxy->Arm(FaultProxy::Fault::CloseMidBody);
                    Send(1.0, withTimeout);
                    break;
            }
            // Long enough for the time-out, a late reply and any second ending.
            Pump(4.0);
            // The sink refers to logged and kicks, which end with this pass.
            Log::SetSink(nullptr);
            EXPECT_TRUE(replies.empty());
            // With a handler this is 1 + 0, without one 0 + 1. A sum of 2 would be a request that
            // ended twice, 0 one that was forgotten.
            EXPECT_EQ(reasons.size() + static_cast<size_t>(logged.load()), 1u);
            // Only the late reply's request outlives its connection until the time-out.
            const Reason reason =
                c.fault == Fault::LateReply ? Reason::Timeout : Reason::ConnectionLost;
            if (withTimeout)
                EXPECT_EQ(reasons, std::vector<Reason>{reason});
            else
                EXPECT_EQ(logged.load(), 1);
            // The kick must be reported as such, and the other faults must not be taken for one.
            EXPECT_EQ(kicks.load(), c.fault == Fault::Kick ? 1 : 0);
        }
    }
}

TEST_F(IntegrationFaultProxyTest, StalledServerIsDetectedAndTheClientRecovers) {
    ASSERT_TRUE(GuestLogin());
    proxy->Arm(FaultProxy::Fault::Stall);
    Send(1.0);
    ASSERT_TRUE(WaitFor([&] { return Settled(); }, 5));
    // At 1 s the connection still stands, as far as the client can tell, so this is a plain
    // time-out and not a lost connection.
    EXPECT_EQ(reasons, std::vector<Reason>{Reason::Timeout});
    // Nothing more arrives, heartbeats included: the client's heartbeat check drops the
    // connection and the relogin goes through a fresh proxy connection.
    ASSERT_TRUE(WaitFor([&] { return proxy->Accepted() > 1; }, 20));
    ASSERT_TRUE(WaitFor([] { return LoginManager::Instance().IsLogin(); }, 15));
    // Clears the timed-out request's reason, so that Settled waits for the new request.
    replies.clear();
    reasons.clear();
    Send(5);
    ASSERT_TRUE(WaitFor([&] { return Settled(); }));
    EXPECT_EQ(replies.size(), 1u);
    EXPECT_EQ(NetManager::Instance().PendingTimeoutCount(), 0u);
}

TEST_F(IntegrationFaultProxyTest, ConnectorThatNeverAnswersTheLoginEndsInTheRetryNotice) {
    // Two seconds let the watchdog fire well inside the 10 s wait for the notice.
    NetManager::DefaultSettings().loginWatchdogSeconds = 2.0;
    ASSERT_TRUE(Server().Withhold("connector.entryHandler.login"));
    // Makes sure that the login service exists before the connection starts.
    LoginManager::Instance();
    NetManager::Instance().ConnectToGateServer("");
    ASSERT_TRUE(WaitFor([this] { return connectServer > 0; }));
    LoginManager::Instance().Login(udid, "", "", "");
    ASSERT_TRUE(WaitFor([&] { return !ui->notices.empty(); }, 10));
    EXPECT_EQ(ui->notices[0].code, 90001);
    EXPECT_FALSE(LoginManager::Instance().IsLogin());
    // Calls the notice's handler directly, as pressing the button would.
    ui->notices[0].onYes();  // retry: the server answers this time
    ASSERT_TRUE(WaitFor([] { return LoginManager::Instance().IsLogin(); }, 10));
}

}  // namespace
}  // namespace tolvaro
