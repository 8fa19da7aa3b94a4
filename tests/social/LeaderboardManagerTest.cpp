/*
 * Checks the friends board as a plain function over made-up lists, then drives the server boards
 * and the island visits over a scripted connection. In the fixture tests a call is followed by
 * Step, so that its request goes out, and then by Answer, which plays the server's reply. The
 * callbacks append to `got`, so its length and last element tell who has been answered so far. A
 * failed or timed-out request answers its caller only once the notice's onYes has run.
 */
#include <gtest/gtest.h>

#include "social/LeaderboardManager.h"
#include "social/SocialTestSupport.h"

namespace tolvaro {
namespace {

using testing::SocialTest;
constexpr const char* kRank = "logic.rankHandler.getRank";
constexpr const char* kVisit = "logic.rankHandler.visitPlayerIsland";

// Stars rise with the index, so the list arrives in ascending order and FriendBoard has to reorder
// it: Friends(3) holds 0, 10 and 20 stars.
std::vector<HPlayer> Friends(int n) {
    std::vector<HPlayer> list;
    for (int i = 0; i < n; ++i) {
        HPlayer p;
        p._id = "f" + std::to_string(i);
        p.stars = i * 10;
        list.push_back(p);
    }
    return list;
}

TEST(LeaderboardFriendBoard, SizesRanksAndInvitations) {
    HPlayer self;
    self._id = "me";
    self.stars = 25;
    struct Case {
        int friends;
        size_t places;
        size_t invitations;
    };
    // The player takes a place too, and invitations fill the board up to seven: 3 friends and the
    // player make 4, which leaves 3 invitations, while 9 friends and the player make 10 and leave
    // none.
    for (Case c : {Case{0, 7, 6}, Case{3, 7, 3}, Case{6, 7, 0}, Case{9, 10, 0}}) {
        SCOPED_TRACE(c.friends);
        auto board = LeaderboardManager::FriendBoard(Friends(c.friends), self);
        ASSERT_EQ(board.size(), c.places);
        size_t invitations = 0;
        for (size_t i = 0; i < board.size(); ++i) {
            EXPECT_EQ(board[i].rank, static_cast<int>(i));
            invitations += board[i].showInvite ? 1 : 0;
            EXPECT_EQ(board[i].showInvite, !board[i].player.has_value());
            if (i > 0 && board[i].player && board[i - 1].player) {
                EXPECT_GE(board[i - 1].player->stars, board[i].player->stars);
            }
        }
        EXPECT_EQ(invitations, c.invitations);
    }
}

class LeaderboardManagerTest : public SocialTest {
  protected:
    LeaderboardManager& Boards() { return LeaderboardManager::Instance(); }
};

TEST_F(LeaderboardManagerTest, ServerBoardsAreFetchedOnceAndAFailureAnswersNoneOnConfirm) {
    std::vector<std::optional<size_t>> got;
    auto cb = [&](const std::optional<std::vector<RankInfo>>& b) {
        got.push_back(b ? std::optional<size_t>(b->size()) : std::nullopt);
    };
    Boards().getLeaderboardByType("country", cb);
    // Asked before the reply is in, so both callers share one request and each gets the board of
    // two.
    Boards().getLeaderboardByType("country", cb);
    Step(0);
    EXPECT_EQ(Sent(kRank), 1u);
    EXPECT_EQ(json::Serialize(connector->Last(kRank)->body),
              R"({"rankType":"country","country":"PT"})");
    Answer(kRank, R"({"type":"S2CGetRank","rankType":"country",
        "rankInfoList":[{"rank":0,"player":{"_id":"z"}},{"rank":1,"player":{"_id":"y"}}]})");
    EXPECT_EQ(got, (std::vector<std::optional<size_t>>{2, 2}));
    Boards().getLeaderboardByType("country", cb);
    EXPECT_EQ(Sent(kRank), 1u);

    Boards().getLeaderboardByType("global", cb);
    Step(0);
    Answer(kRank, R"({"type":"S2CGetRank","errorCode":4})");
    // Two answers came from the shared request and the third from the board already held; the
    // failed global board has added none yet.
    EXPECT_EQ(got.size(), 3u) << "answered once the player confirms";
    ui->notices.back().onYes();
    EXPECT_EQ(got.back(), std::nullopt);
    // The friends board is built from the friend list every time.
    Boards().getLeaderboardByType("friends", cb);
    Step(0);
    Answer(kFriends, R"({"type":"S2CGetFriends","friends":[],"nativeFriendRequests":[]})");
    EXPECT_EQ(got.back(), 7u);
}

TEST_F(LeaderboardManagerTest, OneVisitAtATimeAndEachCallerIsAnswered) {
    std::vector<std::string> got;
    auto cb = [&](const std::optional<TargetInfo>& t) {
        got.push_back(t && t->target ? t->target->_id : "none");
    };
    Boards().getPlayerIslandData("f1", cb);
    Boards().getPlayerIslandData("f2", cb);
    Step(0);
    // The visit to f2 is turned away within the call, while f1's is still open, so its "none" is
    // the first entry.
    EXPECT_EQ(got, (std::vector<std::string>{"none"})) << "the second waits for nothing";
    EXPECT_EQ(Sent(kVisit), 1u);
    Answer(kVisit, R"({"type":"S2CVisitPlayerIsland","visitTarget":{"target":{"_id":"f1"},
        "island":{"id":2,"name":"isle2","buildings":[1,1,1,1,1]}}})");
    EXPECT_EQ(got.back(), "f1");
    EXPECT_FALSE(Boards().visiting());
    Boards().getPlayerIslandData("f2", cb);
    Advance(LeaderboardManager::kTimeoutSec + 0.1);
    ASSERT_FALSE(ui->notices.empty());
    ui->notices.back().onYes();
    EXPECT_EQ(got.back(), "none");
    // The time-out has to end the visit as well, or the next one would be turned away.
    EXPECT_FALSE(Boards().visiting());
}

}  // namespace
}  // namespace tolvaro
