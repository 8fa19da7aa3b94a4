#include "net/NetRequestProcessor.h"

#include <gtest/gtest.h>

#include "net/ProtocolSequencer.h"
#include "net/messages/CardMessages.h"
#include "net/messages/GeneralMessages.h"
#include "support/NetTestSupport.h"

namespace tolvaro {
namespace {

using testing::FakeNetConnection;

class NetRequestProcessorTest : public testing::NetTest {
  protected:
    std::unique_ptr<NetRequestProcessor> Make(bool showNetWaiting, double timeout, bool spare) {
        return NetRequestProcessor::Create(
            std::make_shared<QKC2SGetItemChange>(),
            [this](const std::string& name) { timeouts.push_back(name); }, "QKS2CGetItemChange",
            [this](const NetManager::S2CPtr&) { ++replies; }, showNetWaiting, timeout, spare);
    }
    void Answer(FakeNetConnection& c) {
        c.Answer(c.requests.back().id, Obj(R"({"type":"S2CGetItemChange"})"));
    }
    int replies = 0;
    std::vector<std::string> timeouts;
};

TEST_F(NetRequestProcessorTest, OverlayAtOnceIsHiddenByTheReply) {
    FakeNetConnection& c = LoginGuest();
    auto p = Make(true, 10, false);
    p->Process();
    EXPECT_EQ(ui->Overlay(), 1);
    Answer(c);
    EXPECT_EQ(replies, 1);
    EXPECT_EQ(ui->Overlay(), 0);
    EXPECT_EQ(ui->waitingHidden, 1);
}

TEST_F(NetRequestProcessorTest, SpareOverlayOnlyForSlowReplies) {
    struct Case {
        double timeout;
        double replyAfter;  // < 0: no reply
        int shown;
    };
    const Case cases[] = {{10, 1.5, 0}, {10, 3, 1}, {2, -1, 0}, {1, -1, 0}, {10, -1, 1}};
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        replies = 0;
        timeouts.clear();
        FakeNetConnection& conn = LoginGuest();
        auto p = Make(false, c.timeout, true);
        p->Process();
        if (c.replyAfter >= 0) {
            Advance(c.replyAfter);
            Answer(conn);
            EXPECT_EQ(replies, 1);
        } else {
            Advance(c.timeout + 0.1);
            EXPECT_EQ(timeouts, std::vector<std::string>{"QKS2CGetItemChange"});
        }
        Advance(3);
        EXPECT_EQ(ui->waitingShown, c.shown) << c.timeout << " " << c.replyAfter;
        EXPECT_EQ(ui->Overlay(), 0) << c.timeout << " " << c.replyAfter;
    }
}

TEST_F(NetRequestProcessorTest, TimeOutNamesTheReplyTypeAndRefusalsAlsoEndTheWait) {
    Login();
    auto p = Make(true, 10, false);
    p->Process();  // not connected: refused on the next tick
    EXPECT_EQ(ui->Overlay(), 1);
    Step(0.016);
    EXPECT_EQ(timeouts, std::vector<std::string>{"QKS2CGetItemChange"});
    EXPECT_EQ(ui->Overlay(), 0);
}

TEST_F(NetRequestProcessorTest, ReleasedOrDestroyedProcessorsReceiveNothing) {
    FakeNetConnection& c = LoginGuest();
    auto released = Make(true, 10, false);
    released->Process();
    released->Release();
    EXPECT_EQ(ui->Overlay(), 0);  // its overlay goes with it
    Answer(c);
    EXPECT_EQ(replies, 0);

    auto destroyed = Make(false, 1, true);
    destroyed->Process();
    destroyed.reset();
    Advance(3);
    EXPECT_TRUE(timeouts.empty());
    EXPECT_EQ(ui->Overlay(), 0);
    EXPECT_EQ(Net().HandlerCount("QKS2CGetItemChange"), 1u);  // only the login service's own
}

TEST_F(NetRequestProcessorTest, ProcessAgainSendsTheNewRequest) {
    FakeNetConnection& c = LoginGuest();
    auto p = Make(false, 10, false);
    p->Process();
    p->Process(std::make_shared<QKC2SGetItemChange>());
    // login, offline-changes check, the daily wheel's configuration, ours twice
    EXPECT_EQ(c.requests.size(), 5u);
    Answer(c);
    EXPECT_EQ(replies, 1);
}

// A processor of a state-changing request whose late reply is kept.
class NetRequestProcessorLateTest : public NetRequestProcessorTest {
  protected:
    std::unique_ptr<NetRequestProcessor> MakeLate(double timeout) {
        auto p = NetRequestProcessor::Create(
            std::make_shared<QKC2SExchangeWildCard>(),
            [this](const std::string& name) { timeouts.push_back(name); }, "QKS2CExchangeWildCard",
            [this](const NetManager::S2CPtr&) { ++replies; }, true, timeout);
        p->SetLateReplyHandler([this](const NetManager::S2CPtr& reply) {
            if (dynamic_cast<QKS2CExchangeWildCard*>(reply.get()))
                ++late;
        });
        return p;
    }
    static json::object Reply() { return Obj(R"({"type":"S2CExchangeWildCard"})"); }
    int late = 0;
};

TEST_F(NetRequestProcessorLateTest, TheTimedOutSendsOwnReplyGoesToTheLateHandlerOnce) {
    FakeNetConnection& c = LoginGuest();
    auto p = MakeLate(2);
    p->Process();
    const uint32_t id = c.requests.back().id;
    EXPECT_FALSE(p->AwaitingLateReply());
    Advance(2.1);
    EXPECT_EQ(timeouts, std::vector<std::string>{"QKS2CExchangeWildCard"});
    EXPECT_EQ(ui->Overlay(), 0);
    EXPECT_TRUE(p->AwaitingLateReply());
    c.Push(Reply());  // a push could be anybody's reply
    EXPECT_EQ(replies + late, 0);
    ASSERT_TRUE(c.Answer(id, Reply()));
    EXPECT_EQ(late, 1);
    EXPECT_EQ(replies, 0);
    EXPECT_FALSE(p->AwaitingLateReply());
    c.Push(Reply());
    EXPECT_EQ(replies + late, 1);
    EXPECT_EQ(timeouts.size(), 1u);
}

TEST_F(NetRequestProcessorLateTest, NoLateReplyAfterARefusalAReleaseANewSendOrAReplyInTime) {
    enum class After { Refused, Released, SentAgain, AnsweredInTime };
    for (const After after :
         {After::Refused, After::Released, After::SentAgain, After::AnsweredInTime}) {
        SCOPED_TRACE(static_cast<int>(after));
        TearDown();
        SetUp();
        replies = late = 0;
        timeouts.clear();
        FakeNetConnection* c = nullptr;
        if (after == After::Refused)
            Login();  // not connected: nothing goes out
        else
            c = &LoginGuest();
        auto p = MakeLate(2);
        p->Process();
        const uint32_t id = c ? c->requests.back().id : 0;
        if (after == After::AnsweredInTime) {
            c->Answer(id, Reply());
            EXPECT_EQ(replies, 1);
        }
        Advance(2.1);
        EXPECT_EQ(timeouts.size(), after == After::AnsweredInTime ? 0u : 1u);
        if (after == After::Refused) {
            EXPECT_FALSE(p->AwaitingLateReply());
        }
        if (after == After::Released)
            p->Release();
        if (after == After::SentAgain)
            p->Process();
        if (c && after != After::AnsweredInTime)
            c->Answer(id, Reply());
        EXPECT_EQ(late, 0);
        EXPECT_FALSE(p->AwaitingLateReply());
    }
}

TEST_F(NetRequestProcessorTest, WithoutALateHandlerAReplyAfterTheTimeOutIsDropped) {
    FakeNetConnection& c = LoginGuest();
    auto p = Make(false, 2, false);
    p->Process();
    Advance(2.1);
    EXPECT_FALSE(p->AwaitingLateReply());
    Answer(c);
    EXPECT_EQ(replies, 0);
}

TEST(ProtocolSequencerTest, CountersStartAtOneAndReset) {
    ProtocolSequencer::Reset();
    EXPECT_EQ(ProtocolSequencer::SpinSeq(), 1);
    ProtocolSequencer::AddSequence(ProtocolSequencer::ProtocolType::Spin);
    ProtocolSequencer::AddSequence(ProtocolSequencer::ProtocolType::Spin);
    ProtocolSequencer::AddSequence(ProtocolSequencer::ProtocolType::Raid);
    EXPECT_EQ(ProtocolSequencer::SpinSeq(), 3);
    EXPECT_EQ(ProtocolSequencer::RaidSeq(), 2);
    EXPECT_EQ(ProtocolSequencer::AttackSeq(), 1);
    EXPECT_EQ(ProtocolSequencer::QuestSeq(), 1);
    ProtocolSequencer::Reset();
    EXPECT_EQ(ProtocolSequencer::SpinSeq(), 1);
    EXPECT_EQ(ProtocolSequencer::RaidSeq(), 1);
}

}  // namespace
}  // namespace tolvaro
