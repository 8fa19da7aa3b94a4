#include <gtest/gtest.h>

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
        if (IsSkipped() || HasFatalFailure())
            return;
        proxy = std::make_unique<FaultProxy>(Server().ConnectorPort());
        json::object gate{{"code", 0},      {"host", "127.0.0.1"}, {"port", proxy->Port()},
                          {"loginFlag", 1}, {"luaMd5", "m"},       {"minAppVersion", 50}};
        ASSERT_TRUE(Server().QueueReply("gate.gateHandler.queryEntry", gate));
    }
    void TearDown() override {
        LiveNetTest::TearDown();
        proxy.reset();
    }
    void Send(double timeoutSec) {
        NetManager::Instance().Request(
            QKC2SGetItemChange(), "QKS2CGetItemChange",
            [this](const NetManager::S2CPtr& r) { replies.push_back(r); },
            [this](Reason r) { reasons.push_back(r); }, timeoutSec);
    }
    bool Settled() const { return !replies.empty() || !reasons.empty(); }

    std::unique_ptr<FaultProxy> proxy;
    std::vector<NetManager::S2CPtr> replies;
    std::vector<Reason> reasons;
};

TEST_F(IntegrationFaultProxyTest, OneBytePerReadStillWorks) {
    proxy->SetOneBytePerRead(true);
    ASSERT_TRUE(GuestLogin());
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
    int connections = proxy->Accepted();
    for (FaultProxy::Fault fault : faults) {
        replies.clear();
        reasons.clear();
        proxy->Arm(fault);
        Send(2.0);
        // The reply is cut: the connection drops, the login service logs in again through the
        // proxy, and the cut request ends with its time-out.
        ASSERT_TRUE(WaitFor([&] { return proxy->Accepted() > connections; }, 10))
            << static_cast<int>(fault);
        connections = proxy->Accepted();
        ASSERT_TRUE(WaitFor([&] { return LoginManager::Instance().IsLogin() && Settled(); }, 15))
            << static_cast<int>(fault);
        EXPECT_TRUE(replies.empty());
        EXPECT_EQ(reasons, std::vector<Reason>{Reason::Timeout});
        EXPECT_EQ(NetManager::Instance().PendingTimeoutCount(), 0u);
        EXPECT_EQ(ui->Overlay(), 0);
        EXPECT_TRUE(ui->notices.empty());
    }
}

TEST_F(IntegrationFaultProxyTest, StalledServerIsDetectedAndTheClientRecovers) {
    ASSERT_TRUE(GuestLogin());
    proxy->Arm(FaultProxy::Fault::Stall);
    Send(1.0);
    ASSERT_TRUE(WaitFor([&] { return Settled(); }, 5));
    EXPECT_EQ(reasons, std::vector<Reason>{Reason::Timeout});
    // Nothing more arrives, heartbeats included: the client's heartbeat check drops the
    // connection and the relogin goes through a fresh proxy connection.
    ASSERT_TRUE(WaitFor([&] { return proxy->Accepted() > 1; }, 20));
    ASSERT_TRUE(WaitFor([] { return LoginManager::Instance().IsLogin(); }, 15));
    replies.clear();
    reasons.clear();
    Send(5);
    ASSERT_TRUE(WaitFor([&] { return Settled(); }));
    EXPECT_EQ(replies.size(), 1u);
    EXPECT_EQ(NetManager::Instance().PendingTimeoutCount(), 0u);
}

TEST_F(IntegrationFaultProxyTest, ConnectorThatNeverAnswersTheLoginEndsInTheRetryNotice) {
    NetManager::DefaultSettings().loginWatchdogSeconds = 2.0;
    ASSERT_TRUE(Server().Withhold("connector.entryHandler.login"));
    LoginManager::Instance();
    NetManager::Instance().ConnectToGateServer("");
    ASSERT_TRUE(WaitFor([this] { return connectServer > 0; }));
    LoginManager::Instance().Login(udid, "", "", "");
    ASSERT_TRUE(WaitFor([&] { return !ui->notices.empty(); }, 10));
    EXPECT_EQ(ui->notices[0].code, 90001);
    EXPECT_FALSE(LoginManager::Instance().IsLogin());
    ui->notices[0].onYes();  // retry: the server answers this time
    ASSERT_TRUE(WaitFor([] { return LoginManager::Instance().IsLogin(); }, 10));
}

}  // namespace
}  // namespace tolvaro
