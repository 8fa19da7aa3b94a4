/*
 * Drives NetRequestProcessor over a fake connection and checks when a wait for a reply ends, what
 * it reports and how the waiting overlay follows. The fixture builds each processor with callbacks
 * that write to two shared records, a reply count and a list of time-out names, while Answer plays
 * the server. Tests move the clock with Step and Advance, so seconds of waiting cost no real
 * delay. The last test covers the static counters of ProtocolSequencer on their own.
 */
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
    std::unique_ptr<NetRequestProcessor> Make(WaitingOverlay overlay, double timeout) {
        return NetRequestProcessor::Create(
            std::make_shared<QKC2SGetItemChange>(),
            [this](const std::string& name) { timeouts.push_back(name); }, "QKS2CGetItemChange",
            [this](const NetManager::S2CPtr&) { ++replies; }, overlay, timeout);
    }
    void Answer(FakeNetConnection& c) {
        // The answer carries the id of the newest request, so Process must have sent one before
        // this is called.
        c.Answer(c.requests.back().id, Obj(R"({"type":"S2CGetItemChange"})"));
    }
    int replies = 0;
    std::vector<std::string> timeouts;
};

TEST_F(NetRequestProcessorTest, OverlayAtOnceIsHiddenByTheReply) {
    FakeNetConnection& c = LoginGuest();
    auto p = Make(WaitingOverlay::AtOnce, 10);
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
    // The delayed overlay must stay away for a reply at 1.5 s and be up for one at 3 s. Waits that
    // time out after 1 s or 2 s end before it appears.
    const Case cases[] = {{10, 1.5, 0}, {10, 3, 1}, {2, -1, 0}, {1, -1, 0}, {10, -1, 1}};
    for (const Case& c : cases) {
        // Rerunning the fixture by hand gives each row a fresh connection and fresh overlay
        // counts. The two records belong to the test object, so they are cleared separately.
        TearDown();
        SetUp();
        replies = 0;
        timeouts.clear();
        FakeNetConnection& conn = LoginGuest();
        auto p = Make(WaitingOverlay::AfterDelay, c.timeout);
        p->Process();
        if (c.replyAfter >= 0) {
            Advance(c.replyAfter);
            Answer(conn);
            EXPECT_EQ(replies, 1);
        } else {
            Advance(c.timeout + 0.1);
            EXPECT_EQ(timeouts, std::vector<std::string>{"QKS2CGetItemChange"});
        }
        // The wait is over by now; three more seconds would expose an overlay that was still
        // scheduled.
        Advance(3);
        EXPECT_EQ(ui->waitingShown, c.shown) << c.timeout << " " << c.replyAfter;
        EXPECT_EQ(ui->Overlay(), 0) << c.timeout << " " << c.replyAfter;
    }
}

TEST_F(NetRequestProcessorTest, TimeOutNamesTheReplyTypeAndRefusalsAlsoEndTheWait) {
    Login();
    auto p = Make(WaitingOverlay::AtOnce, 10);
    p->Process();  // not connected: refused on the next tick
    EXPECT_EQ(ui->Overlay(), 1);
    Step(0.016);
    // A refusal uses the time-out callback too, long before the 10 s are up.
    EXPECT_EQ(timeouts, std::vector<std::string>{"QKS2CGetItemChange"});
    EXPECT_EQ(ui->Overlay(), 0);
}

TEST_F(NetRequestProcessorTest, ReleasedOrDestroyedProcessorsReceiveNothing) {
    FakeNetConnection& c = LoginGuest();
    auto released = Make(WaitingOverlay::AtOnce, 10);
    released->Process();
    released->Release();
    EXPECT_EQ(ui->Overlay(), 0);  // its overlay goes with it
    Answer(c);
    EXPECT_EQ(replies, 0);

    auto destroyed = Make(WaitingOverlay::AfterDelay, 1);
    destroyed->Process();
    destroyed.reset();
    // Three seconds pass both the 1 s time-out and the overlay delay, so a leftover timer would
    // show up here.
    Advance(3);
    EXPECT_TRUE(timeouts.empty());
    EXPECT_EQ(ui->Overlay(), 0);
    EXPECT_EQ(Net().HandlerCount("QKS2CGetItemChange"), 1u);  // only the login service's own
}

TEST_F(NetRequestProcessorTest, ProcessAgainSendsTheNewRequest) {
    FakeNetConnection& c = LoginGuest();
    auto p = Make(WaitingOverlay::None, 10);
    p->Process();
    p->Process(std::make_shared<QKC2SGetItemChange>());
    // login, offline-changes check, the daily wheel's configuration, ours twice
    EXPECT_EQ(c.requests.size(), 5u);
    // Only the second request is answered, and it counts once.
    Answer(c);
    EXPECT_EQ(replies, 1);
}
TEST_F(NetRequestProcessorTest, AReplyAfterTheTimeOutIsDropped) {
    FakeNetConnection& c = LoginGuest();
    auto p = Make(WaitingOverlay::None, 2);
    p->Process();
    Advance(2.1);
    Answer(c);
    EXPECT_EQ(replies, 0);
}

TEST(ProtocolSequencerTest, CountersStartAtOneAndReset) {
    // The counters are static, so resetting first and last keeps other tests from affecting this
    // one or being affected.
    ProtocolSequencer::Reset();
    EXPECT_EQ(ProtocolSequencer::SpinSeq(), 1);
    ProtocolSequencer::AddSequence(ProtocolSequencer::ProtocolType::Spin);
    ProtocolSequencer::AddSequence(ProtocolSequencer::ProtocolType::Spin);
    ProtocolSequencer::AddSequence(ProtocolSequencer::ProtocolType::Raid);
    // Starting from 1, two additions give 3; the single Raid addition gives 2 and leaves the other
    // types at 1.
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
