/*
 * Takes the gifts manager through loading, collecting and sending, with scripted replies and a
 * clock moved by hand. Gift rows are built from the friend list, so loading answers the friends
 * first and the gifts second. Collections run one at a time, and a quick send collects before it
 * sends. After a time-out the caller has been told "error", yet the request is remembered for a
 * while: a late reply still changes coins, cards and counts, but calls nobody back. The
 * table-driven tests at the end check that rule on each path.
 */
#include <gtest/gtest.h>

#include "social/FacebookManager.h"
#include "social/GiftsManager.h"
#include "social/SocialTestSupport.h"
#include "support/CapturedLog.h"

namespace tolvaro {
namespace {

using testing::SocialTest;
constexpr const char* kSend = "logic.socialHandler.sendGifts";
constexpr const char* kClaim = "logic.socialHandler.claimGifts";
constexpr const char* kRemove = "logic.socialHandler.removeGifts";

// The islandId values come back later as receiverLevels when gifts are sent, for example 4 for b
// and 6 for c.
constexpr const char* kThreeFriends = R"({"type":"S2CGetFriends","nativeFriendRequests":[],
    "friends":[{"_id":"a","islandId":2},{"_id":"b","islandId":4},{"_id":"c","islandId":6}]})";

// a sent spins today and sent two spins gifts (the later one counts); b holds a coins gift;
// x is no friend: its spins gift goes, its card gift stays.
constexpr const char* kGiftList = R"({"type":"S2CGetGifts","sendCD":5,
    "gifts":[{"id":1,"item":{"itemType":2,"itemCount":1},"sender":{"_id":"a"}},
             {"id":2,"item":{"itemType":2,"itemCount":1},"sender":{"_id":"a"}},
             {"id":3,"item":{"itemType":0,"itemCount":10000},"sender":{"_id":"b"}},
             {"id":4,"item":{"itemType":2,"itemCount":1},"sender":{"_id":"x"}},
             {"id":5,"item":{"itemType":6,"itemCount":1,"itemId":77},"sender":{"_id":"x"}}],
    "sendInfos":{"a":[2,0],"c":[2]},"dailyClaimedCounts":{"2":3},"cardSendInfo":{"countSent":2}})";

class GiftsManagerTest : public SocialTest {
  protected:
    GiftsManager& Gifts() { return GiftsManager::Instance(); }
    // One Step sends the first request, then the replies follow in order, friends before gifts. A
    // good load adds an empty string to listResults.
    void Load(std::string_view friends = kThreeFriends, std::string_view gifts = kGiftList) {
        Gifts().getGiftsList([this](const std::string& r) { listResults.push_back(r); });
        Step(0);
        Answer(kFriends, friends);
        Answer(kGifts, gifts);
    }
    // Turns rows into short text so that order and content can be compared at once: "b:3" is
    // friend b with gift 3, "c" is a friend without a gift, and "tip" is the hint row.
    static std::vector<std::string> Rows(const GiftsManager::List& list) {
        std::vector<std::string> rows;
        for (const auto& r : list)
            rows.push_back(
                r.isTip ? "tip" : r.friend_._id + (r.gift ? ":" + std::to_string(r.gift->id) : ""));
        return rows;
    }
    std::vector<std::string> listResults;
};

TEST_F(GiftsManagerTest, ListsHoldOneRowPerFriendInSendingOrderAndForeignGiftsAreRemoved) {
    int& counted = Count("GiftsCountRefresh");
    Load();
    EXPECT_EQ(listResults, (std::vector<std::string>{""}));
    // Spins: not yet sent first (b, then a and c already sent: a holds a gift, so first).
    EXPECT_EQ(Rows(*Gifts().getSpinsShowList()),
              (std::vector<std::string>{"b", "a:2", "c", "tip"}));
    // Coins: b holds a gift and was not sent coins; c was not sent coins; a was.
    EXPECT_EQ(Rows(*Gifts().getCoinsShowList()),
              (std::vector<std::string>{"b:3", "c", "a", "tip"}));
    EXPECT_EQ(Rows(*Gifts().getCardsShowList()), (std::vector<std::string>{"tip", "x:5"}));
    // Gifts 2, 3 and 5 count. Gift 1 gives way to the later spins gift from the same friend, and
    // gift 4 is removed because x is no friend.
    EXPECT_EQ(Gifts().GiftsCount(), 3);
    EXPECT_EQ(counted, 1);
    EXPECT_EQ(Gifts().CardSentCount(), 2);
    // dailyClaimedCounts is keyed by item type: "2":3 gives 3 for spins, and the missing key for
    // coins reads as 0.
    EXPECT_EQ(Gifts().getCollectedValue(ItemType::Spins), 3);
    EXPECT_EQ(Gifts().getCollectedValue(ItemType::Coin), 0);
    ASSERT_NE(connector->Last(kRemove), nullptr);
    // Gift 1 is hidden behind gift 2 but is not removed on the server. Gift 5 also comes from x,
    // yet card gifts are kept from non-friends.
    EXPECT_EQ(json::Serialize(connector->Last(kRemove)->body), R"({"giftIds":[4]})");
}

TEST_F(GiftsManagerTest, AStaleFriendListRemovesNoGift) {
    FacebookManager::Instance().getFriendList(nullptr);
    Step(0);
    Answer(kFriends, kThreeFriends);
    // A friend joined: the cached list is out of date when the gifts arrive.
    Push(R"({"type":"S2CPushGameMessage","gameMessage":{"type":0,"player":{"_id":"x"}}})");
    Gifts().getGiftsList(nullptr);
    Step(0);
    Answer(kFriends, kThreeFriends);
    // The list request itself brought a fresh list; a friend event on the way makes it stale.
    Push(R"({"type":"S2CPushGameMessage","gameMessage":{"type":0,"player":{"_id":"y"}}})");
    Answer(kGifts, kGiftList);
    // By the cached list x is a stranger, but a stale list cannot prove that. Removing gift 4 on
    // such evidence could cost the player a gift from a new friend, so no removal is sent.
    EXPECT_EQ(connector->Last(kRemove), nullptr);
}

TEST_F(GiftsManagerTest, NoFriendsLeaveOnlyTheTipRowsAndNothingToDo) {
    Load(R"({"type":"S2CGetFriends","friends":[],"nativeFriendRequests":[]})",
         R"({"type":"S2CGetGifts","gifts":[]})");
    EXPECT_EQ(Rows(*Gifts().getSpinsShowList()), (std::vector<std::string>{"tip"}));
    EXPECT_TRUE(Gifts().isAllFinished(ItemType::Spins));
    EXPECT_TRUE(Gifts().isAllFinished(ItemType::Coin));
    std::optional<std::string> result;
    Gifts().quickSend(ItemType::Spins, [&](const std::string& r) { result = r; });
    // No Step is needed, because with nothing to collect or send the callback runs inside the
    // call. The empty string tells this apart from "success", which means that something was done.
    EXPECT_EQ(result, "");
    Gifts().quickSend(ItemType::Card, [&](const std::string& r) { result = r; });
    // Cards have no quick send, so the type is refused at once.
    EXPECT_EQ(result, "error");
    // The reply has no cardSendInfo, and the count then reads as 0.
    EXPECT_EQ(Gifts().CardSentCount(), 0);
}

TEST_F(GiftsManagerTest, QuickSendCollectsOnceThenSendsOnceEvenWhenTheServerCollectedLess) {
    Load();
    std::vector<std::string> results;
    // The coin round has two passes: it collects gift 3 first and sends to the friends who have
    // had no coins today once that collection is answered.
    Gifts().quickSend(ItemType::Coin, [&](const std::string& r) { results.push_back(r); });
    Step(0);
    ASSERT_NE(connector->Last(kClaim), nullptr);
    EXPECT_EQ(json::Serialize(connector->Last(kClaim)->body), R"({"giftIds":[3]})");
    // The server collected nothing (a daily limit): the second pass only sends.
    Answer(kClaim, R"({"type":"S2CClaimGifts","giftIds":[],"items":[],"dailyClaimedCounts":{}})");
    // Gift 3 is still there after the empty reply. If the second pass tried to collect again, it
    // would claim the same gift over and over and never reach the send.
    EXPECT_EQ(Sent(kClaim), 1u);
    ASSERT_NE(connector->Last(kSend), nullptr);
    const json::object& body = connector->Last(kSend)->body;
    // a is left out because sendInfos lists type 0 for that friend already. Receivers and levels
    // are parallel arrays, so b goes with 4 and c with 6.
    EXPECT_EQ(json::Serialize(body.at("receiverIds")), R"(["b","c"])");
    EXPECT_EQ(json::Serialize(body.at("receiverLevels")), "[4,6]");
    EXPECT_EQ(json::Serialize(body.at("item")).find(R"("itemCount":10000)") != std::string::npos,
              true);
    Answer(kSend, R"({"type":"S2CSendGifts","sendInfos":{"b":[0],"c":[0]}})");
    EXPECT_EQ(results, (std::vector<std::string>{"success"}));
    EXPECT_FALSE(Gifts().isAllFinished(ItemType::Coin)) << "b's gift still waits";
}

TEST_F(GiftsManagerTest, AtFullSpinsQuickSendOnlySends) {
    Load();
    auto& pm = HProfileManager::Instance();
    // Fills the spins to their maximum, so that collecting gift 2 would bring nothing and the
    // quick send has to skip that pass.
    pm.RefreshSpins(pm.MaxSpinCount(), HProfileManager::Notify::Quiet);
    Gifts().quickSend(ItemType::Spins, nullptr);
    Step(0);
    EXPECT_EQ(connector->Last(kClaim), nullptr);
    ASSERT_NE(connector->Last(kSend), nullptr);
    // a and c were both sent spins today, which leaves b as the only receiver.
    EXPECT_EQ(json::Serialize(connector->Last(kSend)->body.at("receiverIds")), R"(["b"])");
}

TEST_F(GiftsManagerTest, CollectionCreditsAndCountsAndItsTimeOutAnswersError) {
    Load();
    const int spins = HProfileManager::Instance().Spins();
    std::vector<std::string> results;
    Gifts().claimOneGift(2, [&](const std::string& r) { results.push_back(r); });
    Step(0);
    EXPECT_EQ(ui->Overlay(), 1);
    Answer(kClaim, R"({"type":"S2CClaimGifts","giftIds":[2],"items":[{"itemType":2,"itemCount":1}],
        "dailyClaimedCounts":{"2":1}})");
    EXPECT_EQ(results, (std::vector<std::string>{"success"}));
    EXPECT_EQ(HProfileManager::Instance().Spins(), spins + 1);
    // The count in the reply is added to the one from the list, 3 + 1 = 4; it does not replace it.
    EXPECT_EQ(Gifts().getCollectedValue(ItemType::Spins), 4);
    EXPECT_EQ(Gifts().GiftsCount(), 2);
    // Only the gift leaves the row. The friend stays in second place, behind b, who has not been
    // sent spins yet.
    EXPECT_EQ(Rows(*Gifts().getSpinsShowList())[1], "a");

    // Left unanswered on purpose. The time-out has to reach the caller, show the notice and
    // release the overlay.
    Gifts().claimOneGift(3, [&](const std::string& r) { results.push_back(r); });
    Advance(GiftsManager::kTimeoutSec + 0.1);
    EXPECT_EQ(results.back(), "error");
    EXPECT_EQ(ui->notices.back().code, -200);
    EXPECT_EQ(ui->Overlay(), 0);

    // A card gift: the card reaches the album and its row goes.
    Gifts().claimOneGift(5, [&](const std::string& r) { results.push_back(r); });
    Step(0);
    Answer(kClaim, R"({"type":"S2CClaimGifts","giftIds":[5],
        "items":[{"itemType":6,"itemCount":1,"itemId":77}],"stars":52})");
    EXPECT_EQ(results.back(), "success");
    EXPECT_EQ(HProfileManager::Instance().GetCardCount(77), 1);
    // The stars value in the reply is the new total, not an amount to add.
    EXPECT_EQ(HProfileManager::Instance().Stars(), 52);
    EXPECT_EQ(Rows(*Gifts().getCardsShowList()), (std::vector<std::string>{"tip"}));
}

TEST_F(GiftsManagerTest, ANewCollectionWaitsForTheOneUnderWayWhoseGoodsAreCredited) {
    Load();
    const int spins = HProfileManager::Instance().Spins();
    const int64_t coins = HProfileManager::Instance().Coins();
    std::vector<std::string> results;
    Gifts().claimOneGift(2, [&](const std::string& r) { results.push_back("2:" + r); });
    // Both calls are made before the Step, so the second finds the first still open and has to
    // queue behind it.
    Gifts().claimOneGift(3, [&](const std::string& r) { results.push_back("3:" + r); });
    Step(0);
    ASSERT_EQ(Sent(kClaim), 1u) << "the second collection waits for the first";
    Answer(kClaim, R"({"type":"S2CClaimGifts","giftIds":[2],"items":[{"itemType":2,"itemCount":1}],
        "dailyClaimedCounts":{"2":1}})");
    EXPECT_EQ(HProfileManager::Instance().Spins(), spins + 1);
    // No Step lies between the reply and this check: finishing the first collection sends the
    // waiting one straight away.
    ASSERT_EQ(Sent(kClaim), 2u);
    EXPECT_EQ(json::Serialize(connector->Last(kClaim)->body), R"({"giftIds":[3]})");
    Answer(kClaim, R"({"type":"S2CClaimGifts","giftIds":[3],
        "items":[{"itemType":0,"itemCount":10000}],"dailyClaimedCounts":{"0":1}})");
    EXPECT_EQ(HProfileManager::Instance().Coins(), coins + 10000);
    EXPECT_EQ(results, (std::vector<std::string>{"2:success", "3:success"}));
    // Gifts 2 and 3 are gone, 3 - 2 = 1, which leaves the card gift.
    EXPECT_EQ(Gifts().GiftsCount(), 1);

    // A time-out answers its asker and lets the next one go; the same gift is not asked for
    // again while the late answer may come, which is still booked.
    Gifts().claimOneGift(5, [&](const std::string& r) { results.push_back("5:" + r); });
    Gifts().claimOneGift(5, [&](const std::string& r) { results.push_back("5b:" + r); });
    Advance(GiftsManager::kTimeoutSec + 0.1);
    // Two collections were sent above and only the first one for gift 5 is added. The queued
    // repeat gets its "error" without a request of its own.
    EXPECT_EQ(Sent(kClaim), 3u);
    Answer(kClaim, R"({"type":"S2CClaimGifts","giftIds":[5],
        "items":[{"itemType":6,"itemCount":1,"itemId":77}],"stars":52})");
    // The late reply books the card but adds no entry here, since both callers already had their
    // answer.
    EXPECT_EQ(results, (std::vector<std::string>{"2:success", "3:success", "5:error", "5b:error"}));
    EXPECT_EQ(HProfileManager::Instance().GetCardCount(77), 1);
    EXPECT_EQ(ui->Overlay(), 0);
}

TEST_F(GiftsManagerTest, SendsEndOnceAndAPushAnswersNoSend) {
    Load();
    std::vector<std::string> results;
    Gifts().sendOneGift(ItemType::Spins, "b", 4,
                        [&](const std::string& r) { results.push_back(r); });
    Step(0);
    // Another device's send result arrives first: it marks rows but is not this send's answer.
    Push(R"({"type":"S2CSendGifts","sendInfos":{"b":[2]}})");
    EXPECT_TRUE(results.empty());
    // The pushed sendInfos shows that b has been sent spins, so the row is marked although this
    // client's own send is still open.
    EXPECT_TRUE(Gifts().getSpinsShowList()->front().isSendSpin);
    Advance(GiftsManager::kTimeoutSec + 0.1);
    // Because the push did not end the send, the time-out still does, and the caller hears exactly
    // once.
    EXPECT_EQ(results, (std::vector<std::string>{"error"}));

    HProfileManager::Instance().AddCard(77, 1);
    Gifts().sendCards({77, 78}, "a", [&](const std::string& r) { results.push_back(r); });
    Step(0);
    const json::object& body = connector->Last(kSend)->body;
    // Cards travel in cardItems, and item is then present but null. Spins and coins use item
    // instead.
    EXPECT_TRUE(body.at("item").is_null());
    EXPECT_EQ(body.at("cardItems").as_array().size(), 2u);
    Answer(kSend, R"({"type":"S2CSendGifts","cardSendInfo":{"countSent":4,"cards":{"77":3}}})");
    EXPECT_EQ(results.back(), "success");
    EXPECT_EQ(Gifts().CardSentCount(), 4);
    // Card counts and countSent in the reply are totals. They replace the local values: 1 becomes
    // 3 for card 77, and 2 becomes 4 for cards sent.
    EXPECT_EQ(HProfileManager::Instance().GetCardCount(77), 3);
}

TEST_F(GiftsManagerTest, AListThatCannotBeHadAnswersError) {
    Gifts().getGiftsList([this](const std::string& r) { listResults.push_back(r); });
    Gifts().getGiftsList([this](const std::string& r) { listResults.push_back(r); });
    Step(0);
    EXPECT_EQ(Sent(kFriends), 1u);
    Answer(kFriends, kThreeFriends);
    Answer(kGifts, R"({"type":"S2CGetGifts","errorCode":9})");
    // Both callers wait on the same load. The friends arrived, but the failed gift request alone
    // is enough to fail it for each of them.
    EXPECT_EQ(listResults, (std::vector<std::string>{"error", "error"}));
    // An absent list means nothing was loaded, as opposed to a loaded list that holds only its tip
    // row.
    EXPECT_FALSE(Gifts().getSpinsShowList());
    EXPECT_FALSE(Gifts().sending());
}

}  // namespace
}  // namespace tolvaro

namespace tolvaro {
namespace {

// Says when the reply comes: before the time-out, after it, or not at all.
enum class Then { OnTime, TimeOutThenLate, TimeOutOnly };

// One row of a late-reply table. made tells whether the server carried the action out, which
// decides the expected goods even when the caller was told "error". reply is null when no answer
// comes.
struct LateCase {
    const char* what;
    Then then;
    const char* reply;
    bool made;
};

class GiftsLateReplyTest : public GiftsManagerTest {
  protected:
    // Rebuilds the whole fixture inside one test, so that each case starts with its own request
    // counts and with no remembered request from the case before.
    void Reset() {
        TearDown();
        SetUp();
        Load();
        results.clear();
    }
    GiftsManager::Callback Record() {
        return [this](const std::string& r) { results.push_back(r); };
    }
    std::vector<std::string> results;
};

// The card 77 the player holds once goes to friend a; the server's answer holds the album's
// new count.
TEST_F(GiftsLateReplyTest, ACardSendEndsOnceAndItsAnswerIsAppliedOnceOnEveryPath) {
    // Totals after the send: the single card 77 is gone, so its count is 0, and cards sent go from
    // 2 to 3.
    constexpr const char* kMade =
        R"({"type":"S2CSendGifts","cardSendInfo":{"countSent":3,"cards":{"77":0}}})";
    const LateCase cases[] = {
        {"made in time", Then::OnTime, kMade, true},
        {"made after the time-out", Then::TimeOutThenLate, kMade, true},
        {"refused after the time-out", Then::TimeOutThenLate,
         R"({"type":"S2CSendGifts","errorCode":500,"message":"no"})", false},
        {"never answered", Then::TimeOutOnly, nullptr, false},
    };
    for (const LateCase& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        HProfileManager::Instance().AddCard(77, 1);
        Gifts().sendCards({77}, "a", Record());
        Step(0);
        // Kept so that the reply can be addressed to exactly this request after it has timed out.
        const uint32_t id = connector->Last(kSend)->id;
        if (c.then != Then::OnTime) {
            Advance(GiftsManager::kTimeoutSec + 0.1);
            EXPECT_EQ(results, (std::vector<std::string>{"error"}));
            testing::CapturedLog log;
            // The first send may yet be carried out, so repeating it could give the card away
            // twice. The repeat is refused with "error" and a log line, and nothing is sent.
            Gifts().sendCards({77}, "a", Record());
            Step(0);
            EXPECT_EQ(Sent(kSend), 1u) << "the same send waits for its late answer";
            EXPECT_EQ(log.ErrorsWith("may still be answered; not sent again"), 1u);
            EXPECT_EQ(results, (std::vector<std::string>{"error", "error"}));
            // Drops the answer to the refused repeat, so that the checks below look at the first
            // send alone.
            results.pop_back();
        }
        if (c.reply) {
            // The connector still accepts a reply to this id after the time-out, which is what
            // lets a late result be applied.
            EXPECT_TRUE(connector->Answer(id, Obj(c.reply)));
            Step(0);
        }
        EXPECT_EQ(results.size(), 1u) << "the sender hears of the send once";
        // A late success changes the album and the sent count, but the caller keeps the "error" it
        // was given.
        EXPECT_EQ(results.front(), c.then == Then::OnTime ? "success" : "error");
        EXPECT_EQ(HProfileManager::Instance().GetCardCount(77), c.made ? 0 : 1);
        EXPECT_EQ(Gifts().CardSentCount(), c.made ? 3 : 2);
        // Once this window has passed, the request is no longer remembered and the same send is
        // allowed again.
        Advance(GiftsManager::kLateWindowSec);
        Gifts().sendCards({77}, "a", Record());
        Step(0);
        EXPECT_EQ(Sent(kSend), 2u) << "asked again once no answer can come";
    }
}

TEST_F(GiftsLateReplyTest, ACollectionAnsweredAfterItsTimeOutIsCreditedOnce) {
    constexpr const char* kCollected = R"({"type":"S2CClaimGifts","giftIds":[3],
        "items":[{"itemType":0,"itemCount":10000}],"dailyClaimedCounts":{"0":1}})";
    const LateCase cases[] = {
        {"collected after the time-out", Then::TimeOutThenLate, kCollected, true},
        {"refused after the time-out", Then::TimeOutThenLate,
         R"({"type":"S2CClaimGifts","errorCode":500,"message":"no"})", false},
        {"never answered", Then::TimeOutOnly, nullptr, false},
    };
    for (const LateCase& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        // Read after Reset, so that each case is measured against its own starting balance.
        const int64_t coins = HProfileManager::Instance().Coins();
        Gifts().claimOneGift(3, Record());
        Step(0);
        const uint32_t id = connector->Last(kClaim)->id;
        Advance(GiftsManager::kTimeoutSec + 0.1);
        // Asks for the gift again while the first request may still be answered. It must end in
        // "error" without a second request, or the gift could be credited twice.
        Gifts().claimOneGift(3, Record());
        Step(0);
        EXPECT_EQ(Sent(kClaim), 1u) << "the same gift waits for its late answer";
        EXPECT_EQ(results, (std::vector<std::string>{"error", "error"}));
        if (c.reply) {
            EXPECT_TRUE(connector->Answer(id, Obj(c.reply)));
            Step(0);
            // The same message arrives once more, this time as a push that belongs to no request.
            // It must not add another 10000 coins.
            Push(c.reply);
        }
        EXPECT_EQ(HProfileManager::Instance().Coins(), coins + (c.made ? 10000 : 0));
        // The gift leaves the list only if the server really handed it over, 3 to 2. After a
        // refusal or silence it stays and can be asked for later.
        EXPECT_EQ(Gifts().GiftsCount(), c.made ? 2 : 3);
        EXPECT_EQ(Gifts().getCollectedValue(ItemType::Coin), c.made ? 1 : 0);
        EXPECT_EQ(ui->Overlay(), 0);
        // Letting the window run out must have no effect of its own: no further credit and no
        // third callback.
        Advance(GiftsManager::kLateWindowSec);
        EXPECT_EQ(HProfileManager::Instance().Coins(), coins + (c.made ? 10000 : 0));
        EXPECT_EQ(results.size(), 2u);
    }
}

}  // namespace
}  // namespace tolvaro
