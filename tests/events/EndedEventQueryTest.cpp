/*
 * Checks how a query about an ended event is sent, repeated, settled and dropped, using a fake
 * connection that records requests and answers when told. A test asks only while Due() allows it,
 * then moves time on or answers. The request count shows what was sent, and `replies` shows what
 * the query passed on.
 */
#include "events/EndedEventQuery.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "net/messages/ActivityMessages.h"
#include "support/NetTestSupport.h"

namespace tolvaro {
namespace {

constexpr const char* kQuery = "logic.activityHandler.queryActivityInfo";

class EndedEventQueryTest : public testing::NetTest {
  protected:
    void SetUp() override {
        NetTest::SetUp();
        connector = &LoginGuest();
    }
    // Counts over the whole life of the connection, so a test that runs several cases compares
    // with an earlier count.
    size_t Queries() const {
        size_t n = 0;
        for (const auto& r : connector->requests)
            n += r.route == kQuery;
        return n;
    }
    // Asks for event 5 when due, counting the replies heard.
    void AskIfDue(EndedEventQuery& query) {
        if (query.Due())
            query.Ask(5, 1, [this](const NetManager::S2CPtr&) { ++replies; });
    }
    // Answers the latest query, even one that was answered before. False when none was sent or the
    // connection does not take the answer.
    bool Answer() {
        const auto* last = connector->Last(kQuery);
        return last &&
               connector->Answer(last->id, Obj(R"({"type":"S2CQueryActivityInfo","errorCode":0})"));
    }

    testing::FakeNetConnection* connector = nullptr;
    int replies = 0;
};

TEST_F(EndedEventQueryTest, OneQueryIsOutAtATimeAndItsReplyIsHeardOnce) {
    EndedEventQuery query;
    AskIfDue(query);
    AskIfDue(query);
    ASSERT_EQ(Queries(), 1u);
    EXPECT_TRUE(query.Waiting());
    EXPECT_EQ(connector->requests.back().body.at("activityId").as_int64(), 5);
    ASSERT_TRUE(Answer());
    EXPECT_EQ(replies, 1);
    query.Settled();
    EXPECT_EQ(query.Sent(), 0);
    Answer();
    EXPECT_EQ(replies, 1) << "a reply after the question was settled is not heard";
}

TEST_F(EndedEventQueryTest, UnansweredQueriesBackOffAndPauseBetweenRounds) {
    EndedEventQuery query;
    std::vector<double> sentAt;
    // Time moves in half seconds, for at most 200 seconds. The loop stops one query after a full
    // round, so the pause between rounds is measured too.
    for (int tick = 0; tick < 400 && sentAt.size() < EndedEventQuery::kQueries + 1; ++tick) {
        const size_t before = Queries();
        AskIfDue(query);
        if (Queries() > before)
            sentAt.push_back(tick * 0.5);
        Advance(0.5, 0.5);
    }
    ASSERT_EQ(sentAt.size(), static_cast<size_t>(EndedEventQuery::kQueries) + 1);
    // Each query times out after kTimeout; the next follows 1, 2, 4, 8 intervals later, and
    // the round after the fifth waits kAskAgainSeconds.
    const double waits[] = {1, 2, 4, 8, EndedEventQuery::kAskAgainSeconds};
    // A query can go out only on a half-second tick, so a gap may be up to 0.5 longer than the
    // exact wait; 0.51 leaves room for rounding.
    for (size_t i = 1; i < sentAt.size(); ++i)
        EXPECT_NEAR(sentAt[i] - sentAt[i - 1], EndedEventQuery::kTimeout + waits[i - 1], 0.51)
            << "query " << i;
    EXPECT_EQ(replies, 0);
}

TEST_F(EndedEventQueryTest, NothingMoreIsAskedOrHeardAfterGivingUpOrCancelling) {
    struct Case {
        const char* name;
        bool cancel;
    };
    for (const Case c : {Case{"given up", false}, Case{"cancelled", true}}) {
        SCOPED_TRACE(c.name);
        replies = 0;
        const size_t before = Queries();
        EndedEventQuery query;
        AskIfDue(query);
        ASSERT_EQ(Queries(), before + 1);
        if (c.cancel) {
            query.Cancel();
            Answer();
            EXPECT_EQ(replies, 0);
            // Cancelling allows a new question at once, whereas after giving up even twice the
            // pause between rounds brings none.
            EXPECT_TRUE(query.Due());
        } else {
            query.GiveUp();
            Advance(2 * EndedEventQuery::kAskAgainSeconds);
            AskIfDue(query);
            EXPECT_EQ(Queries(), before + 1);
        }
    }
}

TEST_F(EndedEventQueryTest, AQueryDestroyedWhileOutHearsNothing) {
    auto query = std::make_unique<EndedEventQuery>();
    AskIfDue(*query);
    // The request is still out here. Neither its answer nor its time-out may reach the destroyed
    // query.
    query.reset();
    Answer();
    Advance(EndedEventQuery::kTimeout + 1);
    EXPECT_EQ(replies, 0);
}

}  // namespace
}  // namespace tolvaro
