/*
 * Runs StateRequest over a fake connection and a clock that the tests move by hand, and checks how
 * its sends end. Send() hands over two callbacks that write into a Run: one for the ending, one
 * for replies that come in after a time-out. A test logs in to get a connection, sends under a
 * key, then answers by id, pushes, cuts the line or lets time pass, and reads the Run back. An
 * answer shows in the Run at once, while a send without a connection ends after Send() has
 * returned, so such checks come after a short Advance().
 */
#include "net/StateRequest.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "core/EventManager.h"
#include "net/messages/GeneralMessages.h"
#include "support/NetTestSupport.h"

namespace tolvaro {
namespace {

using testing::FakeNetConnection;
using Outcome = StateRequest::Outcome;

constexpr const char* kReply = R"({"type":"S2CGetItemChange"})";
constexpr const char* kRefusal = R"({"type":"S2CGetItemChange","errorCode":7})";
constexpr const char* kBusyCode = R"({"type":"S2CGetItemChange","errorCode":3})";

class StateRequestTest : public testing::NetTest {
  public:
    // Public because the network steps in the case table reach it through a StateRequestTest
    // reference, and a test class derived from the fixture may not use a protected member that
    // way.
    uint32_t firstId = 0;

  protected:
    // The callbacks hold a Run by reference, so it must stay alive for as long as its request can
    // still call back. Endings are counted rather than flagged, which makes a second ending
    // visible.
    struct Run {
        int done = 0;
        int late = 0;
        std::optional<Outcome> outcome;
        int32_t code = 0;
    };
    // Returns what StateRequest::Send() returns. False does not mean silence: a send refused as
    // busy still runs the first callback, with Outcome::Busy.
    bool Send(StateRequest& request, Run& run, const std::string& key = "k") {
        return request.Send(
            key, std::make_shared<QKC2SGetItemChange>(),
            [&run](const StateRequest::Result& r) {
                ++run.done;
                run.outcome = r.outcome;
                run.code = r.ErrorCode();
            },
            [&run](const NetManager::S2CPtr&) { ++run.late; });
    }
    static size_t Sent(FakeNetConnection& c) { return c.requests.size(); }
    // Needs at least one request on the connection, since back() on an empty list is undefined.
    // After a retry it gives the id of the newest try.
    static uint32_t LastId(FakeNetConnection& c) { return c.requests.back().id; }
};

// Each case drives one send through the network and checks how it ended.
TEST_F(StateRequestTest, EveryPathEndsOnceAndReleasesTheOverlay) {
    struct Case {
        const char* name;
        RequestRules rules;
        // The steps capture nothing, so the fixture and the connection of the current round are
        // passed in.
        std::function<void(StateRequestTest&, FakeNetConnection&)> network;
        Outcome outcome;
        size_t sends;
        int late;
    };
    RequestRules overlayAtOnce;
    overlayAtOnce.overlay = RequestRules::Overlay::AtOnce;
    RequestRules twoTries = overlayAtOnce;
    // Two tries with 1 s between them, and code 3 as the one refusal that leads to another try.
    twoTries.tries = 2;
    twoTries.backoffSec = 1;
    twoTries.retryCodes = {3};
    const Case cases[] = {
        {"answered", overlayAtOnce,
         [](StateRequestTest& t, FakeNetConnection& c) { c.Answer(LastId(c), t.Obj(kReply)); },
         Outcome::Succeeded, 1, 0},
        {"refused", overlayAtOnce,
         [](StateRequestTest& t, FakeNetConnection& c) { c.Answer(LastId(c), t.Obj(kRefusal)); },
         Outcome::Refused, 1, 0},
        {"refused with a code that is tried again, then answered", twoTries,
         [](StateRequestTest& t, FakeNetConnection& c) {
             // The busy code uses up the first try. 1.1 s gets past the 1 s pause, so LastId()
             // then names the second try, and its reply ends the send as a success.
             c.Answer(LastId(c), t.Obj(kBusyCode));
             Advance(1.1);
             c.Answer(LastId(c), t.Obj(kReply));
         },
         Outcome::Succeeded, 2, 0},
        {"timed out on every try", twoTries,
         [](StateRequestTest&, FakeNetConnection&) { Advance(25); }, Outcome::TimedOut, 2, 0},
        {"the first try answers while the second waits", twoTries,
         [](StateRequestTest& t, FakeNetConnection& c) {
             // By 11.5 s the first try has timed out and the 1 s pause is over, so two requests
             // have gone out. A reply to the older id must still end the send.
             Advance(11.5);
             c.Answer(t.firstId, t.Obj(kReply));
         },
         Outcome::Succeeded, 2, 0},
        {"answered twice", overlayAtOnce,
         [](StateRequestTest& t, FakeNetConnection& c) {
             // AnswerKeeping() lets the same id be answered again; the second reply must reach
             // neither callback.
             c.AnswerKeeping(LastId(c), t.Obj(kReply));
             c.AnswerKeeping(LastId(c), t.Obj(kReply));
         },
         Outcome::Succeeded, 1, 0},
        {"late, inside the window", overlayAtOnce,
         [](StateRequestTest& t, FakeNetConnection& c) {
             // 11 s is past the time-out, so the send has already ended. The first late reply goes
             // to the late callback, the second is dropped, and the outcome stays TimedOut.
             Advance(11);
             c.AnswerKeeping(LastId(c), t.Obj(kReply));
             c.AnswerKeeping(LastId(c), t.Obj(kReply));
         },
         Outcome::TimedOut, 1, 1},
        {"late, past the window", overlayAtOnce,
         [](StateRequestTest& t, FakeNetConnection& c) {
             Advance(75);
             c.Answer(LastId(c), t.Obj(kReply));
         },
         Outcome::TimedOut, 1, 0},
        {"cut with its connection", overlayAtOnce,
         [](StateRequestTest&, FakeNetConnection& c) { c.RaiseState(NetWorkState::DISCONNECTED); },
         Outcome::Cut, 1, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Every case gets a fresh network. The framework has already run SetUp() before the first
        // round and runs TearDown() after the last, so the calls stay paired.
        TearDown();
        SetUp();
        FakeNetConnection& c = LoginGuest();
        // Both baselines are taken after the login, which has requests of its own, and before the
        // send under test.
        const size_t before = Sent(c);
        const size_t waiting = Net().PendingTimeoutCount();
        StateRequest request("QKS2CGetItemChange", k.rules);
        Run run;
        ASSERT_TRUE(Send(request, run));
        // Kept before the network step runs, because a retry would move LastId() on to the second
        // try.
        firstId = LastId(c);
        EXPECT_EQ(ui->Overlay(), 1);
        k.network(*this, c);
        // Gives an ending that is put off time to arrive, and a wrong second one time to show up
        // in the count.
        Advance(0.1);
        EXPECT_EQ(run.done, 1);
        EXPECT_EQ(run.outcome, k.outcome);
        EXPECT_EQ(run.late, k.late);
        EXPECT_EQ(Sent(c) - before, k.sends);
        // A cut starts the relogin, which shows its own overlay.
        EXPECT_EQ(ui->Overlay(), k.outcome == Outcome::Cut ? 1 : 0);
        EXPECT_FALSE(request.InFlight("k"));
        // The login's own requests may end meanwhile; this one is never left behind.
        EXPECT_LE(Net().PendingTimeoutCount(), waiting);
    }
}

// Busy() covers two stretches, the wait for an answer and the late window after a time-out, and it
// is tracked per key: "other" goes out while "k" is under way.
TEST_F(StateRequestTest, TheSameRequestIsRefusedHereWhileItMayStillBeAnswered) {
    FakeNetConnection& c = LoginGuest();
    StateRequest request("QKS2CGetItemChange");
    Run first, again, other;
    ASSERT_TRUE(Send(request, first));
    EXPECT_FALSE(Send(request, again));  // under way
    EXPECT_TRUE(Send(request, other, "other"));
    Advance(11);
    EXPECT_EQ(first.outcome, Outcome::TimedOut);
    EXPECT_TRUE(request.AwaitingLateReply("k"));
    const size_t sent = Sent(c);
    EXPECT_FALSE(Send(request, again));  // in its late window
    Advance(0.1);
    EXPECT_EQ(Sent(c), sent);
    // One ending for each of the two refused sends, the one under way and the one in the late
    // window.
    EXPECT_EQ(again.done, 2);
    EXPECT_EQ(again.outcome, Outcome::Busy);
    // 11 + 0.1 + 60 = 71.1 s after the send the window is over, and the key is free for a new
    // request.
    Advance(60);
    EXPECT_FALSE(request.Busy("k"));
    Run later;
    EXPECT_TRUE(Send(request, later));
    EXPECT_EQ(Sent(c), sent + 1);
}

TEST_F(StateRequestTest, TheLateWindowEndsWithTheConnectionTheRequestWentOutOn) {
    LoginGuest();
    StateRequest request("QKS2CGetItemChange");
    Run first;
    ASSERT_TRUE(Send(request, first));
    Advance(11);
    ASSERT_TRUE(request.AwaitingLateReply("k"));
    // A new login replaces the connection. The old request can no longer be answered there, so its
    // key is freed without waiting for the window to run out.
    FakeNetConnection& next = LoginGuest();
    EXPECT_FALSE(request.Busy("k"));
    Run again;
    ASSERT_TRUE(Send(request, again));
    next.Answer(LastId(next), Obj(kReply));
    EXPECT_EQ(again.outcome, Outcome::Succeeded);
    // The reply on the new connection belongs to the second send and must not count as a late one
    // for the first.
    EXPECT_EQ(first.late, 0);
}

// Two sends of one message type are open at once and are answered in reverse order, so matching by
// type or by age would give the wrong one its reply. A push of the same type ends neither.
TEST_F(StateRequestTest, RepliesAreMatchedToTheirOwnSendNeverToPushes) {
    FakeNetConnection& c = LoginGuest();
    StateRequest request("QKS2CGetItemChange");
    Run a, b;
    ASSERT_TRUE(Send(request, a, "a"));
    const uint32_t idA = LastId(c);
    ASSERT_TRUE(Send(request, b, "b"));
    c.Push(Obj(kReply));
    EXPECT_EQ(a.done + b.done, 0);
    c.Answer(LastId(c), Obj(kRefusal));
    EXPECT_EQ(a.done, 0);
    EXPECT_EQ(b.outcome, Outcome::Refused);
    EXPECT_EQ(b.code, 7);
    c.Answer(idA, Obj(kReply));
    EXPECT_EQ(a.outcome, Outcome::Succeeded);
}

TEST_F(StateRequestTest, ACutRequestGoesAgainAfterTheRelogin) {
    FakeNetConnection& first = LoginGuest();
    RequestRules rules;
    // Allows one more send after a relogin, so the first cut leaves the request in flight instead
    // of ending it.
    rules.reloginResends = 1;
    StateRequest request("QKS2CGetItemChange", rules);
    Run run;
    ASSERT_TRUE(Send(request, run));
    first.RaiseState(NetWorkState::DISCONNECTED);
    Advance(0.1);
    EXPECT_EQ(run.done, 0);
    EXPECT_TRUE(request.InFlight("k"));

    FakeNetConnection& second = LoginGuest();
    // The resend follows this event, so the new connection has to be in place before it is raised.
    EventManager::Instance().TriggerEvent(EventManager::Keys::OnReconnectSuccess);
    ASSERT_NE(second.Last("logic.logicHandler.getItemChange"), nullptr);
    second.Answer(LastId(second), Obj(kReply));
    EXPECT_EQ(run.done, 1);
    EXPECT_EQ(run.outcome, Outcome::Succeeded);

    // Cut again past its resends, it ends at once; without a relogin in time, it ends as cut.
    Run again, waiting;
    ASSERT_TRUE(Send(request, again));
    second.RaiseState(NetWorkState::DISCONNECTED);
    Advance(0.1);
    EXPECT_EQ(again.done, 0);
    // No relogin follows this cut. The request waits for one, and after 61 s it gives up and ends
    // as Cut.
    Advance(61);
    EXPECT_EQ(again.done, 1);
    EXPECT_EQ(again.outcome, Outcome::Cut);
}

TEST_F(StateRequestTest, NotSentWithoutAConnectionAndSilentOnceDestroyed) {
    Run offline;
    {
        StateRequest request("QKS2CGetItemChange");
        ASSERT_TRUE(Send(request, offline));
        EXPECT_EQ(offline.done, 0);  // never inside Send()
        Advance(0.1);
        EXPECT_EQ(offline.outcome, Outcome::NotSent);
    }
    FakeNetConnection& c = LoginGuest();
    Run gone;
    RequestRules rules;
    rules.overlay = RequestRules::Overlay::AfterDelay;
    {
        StateRequest request("QKS2CGetItemChange", rules);
        ASSERT_TRUE(Send(request, gone));
        // 2.5 s is long enough for the delayed overlay to show and too short for the time-out, so
        // the request is destroyed while it holds the overlay.
        Advance(2.5);
        EXPECT_EQ(ui->Overlay(), 1);
    }
    EXPECT_EQ(ui->Overlay(), 0);
    // Neither a reply nor the passing of the time-out may call back into a destroyed request.
    c.Answer(LastId(c), Obj(kReply));
    Advance(11);
    EXPECT_EQ(gone.done, 0);
    EXPECT_EQ(offline.done, 1);
}

}  // namespace
}  // namespace tolvaro
