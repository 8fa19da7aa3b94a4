/*
 * Drives the merge board's request queue through a fake connector: merges, confirmations and
 * speed-ups put requests in the queue, a prepared reply or push comes back, and the board picture,
 * the callbacks and the sent requests are compared with what is expected. One request is on its
 * way at a time, and an answer is matched to the head of the queue by its seq, which starts at 41
 * after Init(). The manager and the profile outlive a single case, so a test that loops over cases
 * resets them itself. In a board picture a star marks a piece that is still cooling down.
 */
#include <gtest/gtest.h>

#include "merge/MergeTestSupport.h"
#include "net/NetErrorCode.h"
#include "net/messages/MergeMessages.h"

namespace tolvaro {
namespace {

using testing::MergeTest;

// A single entry with itemCount 2 becomes two separate pieces, which is why a board rebuilt from
// this bag reads "7 7"; the upgradeTime of -1 makes them finished pieces, shown without a star.
constexpr const char* kBag = R"([{"guid":7,"itemId":7,"itemCount":2,"upgradeTime":-1}])";

class MergeQueueTest : public MergeTest {
  protected:
    // Three pieces of `id` on row `row`, merged by a drag from the third onto the second.
    void MergeThree(int32_t row, int32_t id) {
        // Columns 0 to 2 are filled and the drag ends on column 1, so the merged piece stands
        // there: three pieces of id 1 on row 0 leave ". 2* . . . . .".
        for (int32_t c = 0; c < 3; ++c)
            Put(row, c, id);
        // A failed ASSERT returns from this helper only; the calling test would carry on without
        // its merge.
        ASSERT_FALSE(Merge().mergeWeapon(Merge().getAccessNeighbor({row, 2}, {row, 1})).empty());
    }
    // Needs at least one request in the queue, since front() on an empty list is undefined.
    int64_t HeadSeq() const { return Merge().cacheMergeRequestList().front().seq; }
    // The text in extra goes in just before the closing brace, so it has to be empty or begin with
    // a comma, as ,"itemId":1 does.
    static std::string Reply(const char* type, int code, int64_t seq, std::string_view extra = "") {
        return std::string(R"({"type":")") + type + R"(","errorCode":)" + std::to_string(code) +
               R"(,"seq":)" + std::to_string(seq) + std::string(extra) + "}";
    }
    void AnswerMerge(int code, int64_t seq, std::string_view extra = "") {
        Answer(kMerge, Obj(Reply("S2CEquipMerge", code, seq, extra)));
    }
};

// All three merges are queued before the first answer, yet only 41 is sent. Each answer with the
// head's seq removes the head and lets the next request out, so 42 follows the answer to 41 and 43
// the answer to 42.
TEST_F(MergeQueueTest, ThreeMergesGoOutOneAfterAnotherWithConsecutiveSeqs) {
    Init();
    MergeThree(0, 1);
    MergeThree(1, 2);
    MergeThree(2, 3);
    EXPECT_EQ(SentSeqs(), (std::vector<int64_t>{41}));
    EXPECT_TRUE(Merge().netFlag());
    AnswerMerge(0, 41, R"(,"itemId":1,"count":3,"newEquipList":[])");
    EXPECT_EQ(SentSeqs(), (std::vector<int64_t>{41, 42}));
    AnswerMerge(0, 42);
    AnswerMerge(0, 43);
    EXPECT_EQ(SentSeqs(), (std::vector<int64_t>{41, 42, 43}));
    EXPECT_TRUE(Merge().cacheMergeRequestList().empty());
    EXPECT_FALSE(Merge().netFlag());
    // The profile holds the last seq handed out, 43, and not the next free one.
    EXPECT_EQ(HProfileManager::Instance().MergeSeqId(), 43);
    EXPECT_EQ(Picture()[0], ". 2* . . . . .") << "the server's answer leaves the board alone";
}

// Each case queues the request under test with a confirmation behind it, answers the first with an
// error code and checks what becomes of both. A rebuild replaces the board and drops the queue, a
// retry repeats the head after a wait, a drop removes the head alone, and a stalled head stays in
// place unsent.
TEST_F(MergeQueueTest, RepliesAreHandledByTheirCode) {
    enum class Kind { Merge, Confirm, SpeedUp };
    enum class Outcome { Rebuild, RetrySameSeq, DropAndGoOn, StayAtTheHead };
    struct Case {
        Kind kind;
        int code;
        Outcome outcome;
    };
    // 699 and 708 lie just outside the merge codes that rebuild, and 705 lies between two that do,
    // so a plain range check from 700 to 707 would fail this table.
    const std::vector<Case> cases = {
        {Kind::Merge, 700, Outcome::Rebuild},       {Kind::Merge, 703, Outcome::Rebuild},
        {Kind::Merge, 705, Outcome::StayAtTheHead}, {Kind::Merge, 707, Outcome::Rebuild},
        {Kind::Merge, 1, Outcome::StayAtTheHead},   {Kind::Merge, 708, Outcome::StayAtTheHead},
        {Kind::Merge, 699, Outcome::StayAtTheHead}, {Kind::Confirm, 710, Outcome::RetrySameSeq},
        {Kind::Confirm, 711, Outcome::Rebuild},     {Kind::SpeedUp, 720, Outcome::DropAndGoOn},
        {Kind::SpeedUp, 721, Outcome::DropAndGoOn}, {Kind::SpeedUp, 722, Outcome::Rebuild},
    };
    // A reference to the running counter, so the loop can set it to zero for each case and read
    // later events through it.
    int& errors = Count("MergeError");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.kind)) + " " + std::to_string(c.code));
        // Without this reset the queue, the seq and the board of the previous case would carry
        // over into the next one.
        MergeManager::Release();
        HProfileManager::Instance().setEquipList(std::nullopt);
        Init();
        errors = 0;
        // This cooling piece tells the outcomes apart: a rebuild from kBag removes it from row 3,
        // while a drop or a stalled head leaves it there.
        Merge().setMapEquipInfo(3, 3, EquipInfo(300000, 4, 1, kLoginTime + 500'000));
        std::vector<std::pair<int, int>> calls;
        const char* route = kMerge;
        const char* type = "S2CEquipMerge";
        if (c.kind == Kind::Merge) {
            MergeThree(0, 1);
        } else if (c.kind == Kind::Confirm) {
            Merge().equipUpgrade({300000});
            route = kConfirm;
            type = "S2CEquipMergeConfirm";
        } else {
            Merge().speedUp(300000, 1, 0,
                            [&](int code, int index) { calls.emplace_back(code, index); });
            route = kSpeedUp;
            type = "S2CEquipMergeCd";
        }
        // A second request waits behind the first, to show whether the queue moves on, stalls or
        // is dropped.
        Merge().equipUpgrade({555});
        const int64_t seq = HeadSeq();
        // Counted once both requests are queued, so anything above this number was caused by the
        // answer or by what follows it.
        const size_t sent = connector->requests.size();
        // The bag goes along with every code, so a board that reads "7 7" shows that the code, and
        // not the mere presence of a bag, led to the rebuild.
        Answer(route, Obj(Reply(type, c.code, seq, std::string(R"(,"bagData":)") + kBag)));
        // Dropped or rebuilt, the asker hears exactly once, with the server's code and -1 in place
        // of a cell index.
        if (c.kind == Kind::SpeedUp) {
            EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{c.code, -1}}));
        }
        switch (c.outcome) {
            case Outcome::Rebuild:
                EXPECT_EQ(errors, 1);
                EXPECT_EQ(lastError, c.code);
                EXPECT_EQ(Picture()[0], "7 7 . . . . .");
                EXPECT_EQ(Picture()[3], ". . . . . . .");
                EXPECT_TRUE(Merge().cacheMergeRequestList().empty());
                EXPECT_TRUE(Merge().upgradeRequested().empty());
                // Thirty seconds are well past the first retry wait of 5 s, so a retry left
                // running would show up here.
                Advance(30, 1);
                EXPECT_EQ(connector->requests.size(), sent) << "nothing is sent again";
                break;
            case Outcome::RetrySameSeq:
                EXPECT_EQ(errors, 0);
                // The retry is due 5 s after the reply: nothing has gone out at 4.5 s, and one
                // request has by 5.5 s, with the route and seq of the first.
                Advance(4.5, 0.5);
                EXPECT_EQ(connector->requests.size(), sent);
                Advance(1, 0.5);
                ASSERT_EQ(connector->requests.size(), sent + 1);
                EXPECT_EQ(connector->requests.back().route, route);
                EXPECT_EQ(connector->requests.back().body.at("seq").as_int64(), seq);
                break;
            case Outcome::DropAndGoOn:
                EXPECT_EQ(errors, 0);
                EXPECT_EQ(Picture()[3], ". . . 4* . . .");
                // The confirmation behind the head leaves without any wait, under the next seq.
                ASSERT_EQ(connector->requests.size(), sent + 1);
                EXPECT_EQ(connector->requests.back().route, kConfirm);
                EXPECT_EQ(connector->requests.back().body.at("seq").as_int64(), seq + 1);
                break;
            case Outcome::StayAtTheHead:
                // The table gives this outcome to merges alone, so the row 0 picture and the
                // kMerge route below fit each case that gets here.
                EXPECT_EQ(errors, 0);
                EXPECT_EQ(Picture()[0], ". 2* . . . . .") << "the board keeps the merge";
                EXPECT_EQ(Picture()[3], ". . . 4* . . .");
                ASSERT_EQ(Merge().cacheMergeRequestList().size(), 2u);
                EXPECT_EQ(HeadSeq(), seq);
                Advance(30, 1);
                EXPECT_EQ(connector->requests.size(), sent) << "stalled until the next request";
                // The new request only wakes the queue; what goes out is the old head with its old
                // seq, not the confirmation of 556.
                Merge().equipUpgrade({556});
                ASSERT_EQ(connector->requests.size(), sent + 1);
                EXPECT_EQ(connector->requests.back().route, kMerge);
                EXPECT_EQ(connector->requests.back().body.at("seq").as_int64(), seq);
                break;
        }
    }
}

// A reply with seq 7 while 41 is at the head ends the wait for an answer but does not remove the
// head. It goes out again after the 5 s wait, and its real answer then releases 42.
TEST_F(MergeQueueTest, AReplyOfAnotherSeqSendsTheHeadAgainWithoutStallingTheQueue) {
    Init();
    MergeThree(0, 1);
    Merge().equipUpgrade({555});
    AnswerMerge(0, 7);
    EXPECT_FALSE(Merge().netFlag());
    Advance(5.5, 0.5);
    EXPECT_EQ(SentSeqs(), (std::vector<int64_t>{41, 41}));
    AnswerMerge(0, 41);
    EXPECT_EQ(SentSeqs(), (std::vector<int64_t>{41, 41, 42})) << "the queue moves on";
}

TEST_F(MergeQueueTest, UnansweredRequestsBackOffAndGiveUpUntilTheNextChance) {
    Init();
    MergeThree(0, 1);
    // Each send times out after 10 s; the waits between grow 5, 10, 20, 40, 60 s.
    std::vector<double> sentAt;
    size_t seen = 0;
    for (int s = 0; s < 400; ++s) {
        // Looked at before the clock moves, so the first send is noted at second 0 and later ones
        // at the second they were made.
        if (connector->requests.size() != seen) {
            seen = connector->requests.size();
            sentAt.push_back(s);
        }
        Advance(1, 1);
    }
    // Each step is the 10 s time-out plus the wait: 0+10+5=15, 15+10+10=35, 35+10+20=65,
    // 65+10+40=115 and 115+10+60=185. Nothing follows in the rest of the 400 s.
    EXPECT_EQ(sentAt, (std::vector<double>{0, 15, 35, 65, 115, 185}));
    EXPECT_EQ(SentSeqs(), std::vector<int64_t>(MergeManager::kMaxAttempts, 41));
    // A reconnect is the next chance; so is a new request.
    EventManager::Instance().TriggerEvent(EventManager::Keys::OnReconnectSuccess);
    // Six attempts and the one made by the reconnect, which still carries seq 41, so an answer to
    // 41 clears the queue.
    EXPECT_EQ(SentSeqs().size(), 7u);
    AnswerMerge(0, 41);
    EXPECT_TRUE(Merge().cacheMergeRequestList().empty());
}

TEST_F(MergeQueueTest, APushAnswersTheHeadOnlyWhileItWaitsAndCarriesItsSeq) {
    Init();
    Merge().setMapEquipInfo(0, 0, EquipInfo(300000, 4, 1, kLoginTime + 10));
    Merge().equipUpgrade({300000});
    auto confirmed = [](int seq) {
        return Obj(R"({"type":"S2CEquipMergeConfirm","errorCode":0,"seq":)" + std::to_string(seq) +
                   R"(,"guidList":[300000],"newEquipList":[{"guid":4,"itemId":4,"itemCount":1,
                   "upgradeTime":-1}]})");
    };
    // A push with the right seq changes nothing while the request is still unanswered.
    connector->Push(confirmed(41));
    Step(0);
    EXPECT_EQ(Picture()[0], "4* . . . . . .") << "the request on its way waits for its own reply";
    // Code 710 leaves the head waiting for its retry, the state in which a push may answer it.
    // Step(0) below delivers the pushes without using up that wait.
    Answer(kConfirm, Obj(R"({"type":"S2CEquipMergeConfirm","errorCode":710,"seq":41})"));
    // Seq 40 is not the head's, so this push is passed over although it names the right piece.
    connector->Push(confirmed(40));
    Step(0);
    EXPECT_EQ(Merge().cacheMergeRequestList().size(), 1u);
    connector->Push(confirmed(41));
    Step(0);
    EXPECT_EQ(Picture()[0], "4 . . . . . .");
    EXPECT_TRUE(Merge().cacheMergeRequestList().empty());
    // Ten seconds cover the 5 s retry wait, so a retry that the push failed to cancel would be
    // counted.
    Advance(10, 1);
    EXPECT_EQ(Sent(kConfirm), 1u) << "the answered head does not go out again";
}

TEST_F(MergeQueueTest, AConfirmationPutsTheServersPiecesOnTheirCells) {
    Init();
    Merge().setMapEquipInfo(0, 2, EquipInfo(300000, 4, 1, kLoginTime + 10));
    Merge().setMapEquipInfo(1, 0, EquipInfo(300001, 104, 1, kLoginTime + 10));
    std::vector<int32_t> cells;
    std::vector<int64_t> guids;
    testing::TestConnections() += EventManager::Instance().AddListener(
        EventManager::Keys::MergeUpgradeEnd, [&](IEventParam* p) {
            auto* done = dynamic_cast<mergeUpgradeParam*>(p);
            cells = done->upgradeTileList;
            guids = done->guidList;
        });
    int& offers = Count("MergeGetNewEquip");
    // No cell holds guid 999. The reply pairs guidList and newEquipList by position, so 300000
    // becomes 4, 300001 becomes 104, and piece 5, meant for 999, is not placed.
    Merge().equipUpgrade({300000, 999, 300001});
    EXPECT_EQ(Merge().upgradeRequested(), (std::set<int64_t>{300000, 999, 300001}));
    Answer(kConfirm, Obj(R"({"type":"S2CEquipMergeConfirm","errorCode":0,"seq":41,
        "guidList":[300000,999,300001],
        "newEquipList":[{"guid":4,"itemId":4,"itemCount":1,"upgradeTime":-1},
                        {"guid":5,"itemId":5,"itemCount":1,"upgradeTime":-1},
                        {"guid":104,"itemId":104,"itemCount":1,"upgradeTime":-1}]})"));
    EXPECT_EQ(Picture()[0], ". . 4 . . . .");
    EXPECT_EQ(Picture()[1], "104 . . . . . .");
    // Cells count seven to a row: row 0 column 2 is 2 and row 1 column 0 is 7. The unknown guid
    // has no cell here but stays in the guid list.
    EXPECT_EQ(cells, (std::vector<int32_t>{2, 7}));
    EXPECT_EQ(guids, (std::vector<int64_t>{300000, 999, 300001}));
    EXPECT_TRUE(Merge().upgradeRequested().empty());
    EXPECT_EQ(offers, 1) << "the better gun is offered first";
    // The changed board is also written to the player's local storage, where the new piece is
    // looked up as text.
    EXPECT_NE(
        LocalStorage::GetString(MergeManager::STORAGE_MAP_KEY, "", LocalStorage::Scope::Player)
            .find("\"itemId\":104"),
        std::string::npos);
}

TEST_F(MergeQueueTest, ASpeedUpSetsTheGemsAndCallsBackOnce) {
    Init();
    Merge().setMapEquipInfo(2, 1, EquipInfo(300000, 3, 1, kLoginTime + 900'000));
    std::vector<std::pair<int, int>> calls;
    // The arguments after the guid go out as opType and cdTime.
    Merge().speedUp(300000, 2, 300, [&](int code, int index) { calls.emplace_back(code, index); });
    const auto* sent = connector->Last(kSpeedUp);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->body.at("cdTime").as_int64(), 300);
    EXPECT_EQ(sent->body.at("opType").as_int64(), 2);
    Answer(kSpeedUp, Obj(R"({"type":"S2CEquipMergeCd","errorCode":0,"seq":41,"guid":300000,
        "gems":47,"equipInfo":{"guid":3,"itemId":3,"itemCount":1,"upgradeTime":-1}})"));
    // The index handed back is the cell of the piece: row 2, column 1 gives 2*7+1=15.
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{0, 15}}));
    EXPECT_EQ(HProfileManager::Instance().Gems(), 47);
    EXPECT_EQ(Picture()[2], ". 3 . . . . .");
    // A speed-up behind a merge the server refuses is dropped with the rebuild, and says so.
    MergeThree(4, 1);
    Merge().speedUp(300000, 1, 0, [&](int code, int index) { calls.emplace_back(code, index); });
    // The merge at the head has seq 42; its refusal also ends the speed-up queued behind it, which
    // reports the merge's code 703 and no cell.
    AnswerMerge(703, 42);
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{0, 15}, {703, -1}}));
    // Releasing the manager ends the speed-ups still open, so a callback kept after its use would
    // run a second time here.
    MergeManager::Release();
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(MergeQueueTest, ASpeedUpThatGetsNoAnswerKeepsItsAskerWaitingForTheRealReply) {
    Init();
    Merge().setMapEquipInfo(2, 1, EquipInfo(300000, 3, 1, kLoginTime + 900'000));
    HProfileManager::Instance().AddGems(50, "test");
    const int64_t gems = HProfileManager::Instance().Gems();
    std::vector<std::pair<int, int>> calls;
    Merge().speedUp(300000, 1, 0, [&](int code, int index) { calls.emplace_back(code, index); });
    // The sixth and last attempt goes out at 185 s and times out 10 s later, so after 400 s the
    // queue has given up sending but still holds the request.
    Advance(400, 1);
    EXPECT_EQ(SentSeqs().size(), static_cast<size_t>(MergeManager::kMaxAttempts));
    EXPECT_TRUE(calls.empty()) << "the asker is not told that nothing happened";
    // The next chance sends it again; the server took it, and only now is it charged.
    EventManager::Instance().TriggerEvent(EventManager::Keys::OnReconnectSuccess);
    Answer(kSpeedUp, Obj(R"({"type":"S2CEquipMergeCd","errorCode":0,"seq":41,"guid":300000,
        "gems":)" + std::to_string(gems - 3) +
                         R"(,"equipInfo":{"guid":3,"itemId":3,"itemCount":1,"upgradeTime":-1}})"));
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{0, 15}}));
    EXPECT_EQ(HProfileManager::Instance().Gems(), gems - 3);
    EXPECT_TRUE(Merge().cacheMergeRequestList().empty());
    MergeManager::Release();
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(MergeQueueTest, AnUnansweredSpeedUpEndsForItsAskerWhenTheQueueIsDropped) {
    Init();
    std::vector<int> codes;
    Merge().speedUp(300000, 1, 0, [&](int code, int) { codes.push_back(code); });
    Advance(400, 1);
    EXPECT_TRUE(codes.empty());
    // Release is what tells the asker, with NO_INTERNET. It is called while codes is still alive
    // because the callback writes into it by reference.
    MergeManager::Release();
    EXPECT_EQ(codes, std::vector<int>{NetErrorCode::TimeOut::NO_INTERNET});
}

}  // namespace
}  // namespace tolvaro
