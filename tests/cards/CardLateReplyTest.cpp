/*
 * Sends the card trades (wild card exchange, recycle, chest cooldown skip and set reward claim)
 * and checks that a grant is booked once whether the reply comes in time or after the time-out. A
 * test sends a trade, takes its request id with LastId, moves the clock with Advance, then replies
 * by id with Answer or sends a copy without an id through Push. Answers records what the trade's
 * caller heard, while the fixture's counters record the events raised. The caller hears once per
 * sent trade: the reply if it is in time, null at the time-out. A late grant still changes the
 * player's goods but opens no popup.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cards/CardTradeFixture.h"
#include "cards/QKCardForChestBuyController.h"
#include "cards/QKCardGetPopupController.h"
#include "cards/QKWildCardController.h"
#include "cards/WildCardPopups.h"
#include "core/EventManager.h"
#include "net/messages/CardMessages.h"
#include "ui/NoticeController.h"

namespace tolvaro {
namespace {

constexpr const char* kExchange = "logic.logicHandler.exchangeWildCard";
constexpr const char* kRecycle = "logic.logicHandler.recycleCards";
constexpr const char* kSkip = "logic.logicHandler.skipCDForChest";

// The reply gives the card received but not the wild card spent. Which wild card leaves the bag
// therefore follows from the request id it answers, and the same text can serve for both 77 and
// 78.
constexpr const char* kWildGrant =
    R"({"type":"S2CExchangeWildCard","normalCard":{"itemType":6,"itemId":205,"itemCount":1}})";
constexpr const char* kWildRefusal =
    R"({"type":"S2CExchangeWildCard","errorCode":500,"message":"no"})";
// Coins and a wooden card chest holding card 105.
constexpr const char* kRecycleGrant = R"({"type":"S2CRecycleCards","boxId":2,
    "items":[{"itemType":0,"itemCount":500},
             {"itemType":100,"itemId":1,"itemCount":1,
              "items":[{"itemType":6,"itemId":105,"itemCount":1}]}],
    "cardsForChestsInfo":{"cd":2000000,"skipFlag":0,"skipCount":0,"skipCost":50}})";
constexpr const char* kRecycleRefusal =
    R"({"type":"S2CRecycleCards","errorCode":500,"message":"no"})";
// The skipCost of 600 in the reply is not what gets charged: the tests ask for a skip at 300, and
// the coins fall by 300.
constexpr const char* kSkipGrant = R"({"type":"S2CSkipCdForChest","boxId":2,
    "cardsForChestsInfo":{"cd":1060000,"skipFlag":1,"skipCount":1,"skipCost":600}})";

// What the caller of a trade was told: each answer, null for the time-out.
template <class Reply>
struct Answers {
    std::vector<std::shared_ptr<Reply>> got;
    // The callback holds a pointer to this object, so the object must stay where it is until the
    // trade has been answered or has timed out. A null reply is stored like any other, which lets
    // a test tell "told of the time-out" from "not told".
    std::function<void(const std::shared_ptr<Reply>&)> Callback() {
        return [this](const std::shared_ptr<Reply>& reply) { got.push_back(reply); };
    }
};

// The card trades, with what their callers were told and the events they raised.
class CardLateReplyTest : public testing::CardTradeFixture {
  protected:
    void SetUp() override {
        CardTradeFixture::SetUp();
        // The table tests call TearDown and SetUp again for each row, within one fixture object.
        // Members therefore keep their values from the row before unless they are reset here.
        wild = {};
        recycle = {};
        presented = wildEvents = cardRefreshes = tradesOver = 0;
        Count(EventManager::Keys::OnWildCardEvent, wildEvents);
        Count(EventManager::Keys::CardRefresh, cardRefreshes);
        Count(EventManager::Keys::CardTradeOver, tradesOver);
    }
    void TearDown() override {
        // The listeners write into this fixture's counters, so they are disconnected before the
        // base fixture takes the rest down.
        _events.Clear();
        CardTradeFixture::TearDown();
    }
    void Count(std::string_view key, int& count) {
        _events += EventManager::Instance().AddListener(key, [&count](IEventParam*) { ++count; });
    }
    // Returns whether the trade was sent, not whether it was granted. The step afterwards lets a
    // test read LastId and Sent straight after the call.
    bool Exchange(int64_t guid) {
        const bool sent = Cards().ExchangeWildCard(Wild(guid), 205, wild.Callback());
        Step(0);
        return sent;
    }
    // Gives one copy each of cards 101 and 104 for chest 2. The last argument is a second
    // callback, separate from the reply callback, and it counts finished presentations.
    bool Recycle() {
        CardManager::RecycleOrder order;
        order.boxId = 2;
        order.cardMap = {{101, 1}, {104, 1}};
        const bool sent =
            Cards().RecycleCards(std::move(order), recycle.Callback(), [this] { ++presented; });
        Step(0);
        return sent;
    }
    // True asks for the result popup of a wild card exchange, false for the popup that shows the
    // cards of a chest.
    static bool Shows(bool resultPopup) {
        return resultPopup ? UIManager::Instance().ExistsUI<QKWildCardChooseOverController>()
                           : UIManager::Instance().ExistsUI<QKCardGetPopupController>();
    }

    Answers<QKS2CExchangeWildCard> wild;
    Answers<QKS2CRecycleCards> recycle;
    int presented = 0;
    int wildEvents = 0;
    int cardRefreshes = 0;
    int tradesOver = 0;

  private:
    ScopedConnections _events;
};

// When the reply comes, relative to the time-out. TimeOutThenLate replies straight after the
// time-out, still within kLateWindow; TimeOutOnly sends nothing, so its rows have a null reply.
enum class Then { OnTime, TimeOutThenLate, TimeOutOnly };

struct WildCase {
    const char* what;
    Then then;
    const char* reply;
    bool granted;
};

TEST_F(CardLateReplyTest, AWildCardExchangeEndsOnceAndAGrantIsBookedOnceOnEveryPath) {
    const WildCase cases[] = {
        {"granted in time", Then::OnTime, kWildGrant, true},
        {"refused in time", Then::OnTime, kWildRefusal, false},
        {"granted after the time-out", Then::TimeOutThenLate, kWildGrant, true},
        {"refused after the time-out", Then::TimeOutThenLate, kWildRefusal, false},
        {"never answered", Then::TimeOutOnly, nullptr, false},
    };
    for (const WildCase& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp has already run once for the test, so each row first takes that state down and
        // then builds a fresh one. The last row is left for the framework's own TearDown.
        TearDown();
        SetUp();
        // The choosing screen is opened beside the trade, which goes straight through Cards().
        // That lets the row check that a grant closes the screen and that a refusal or silence
        // leaves it open.
        ASSERT_NE(QKWildCardController::createAndPopup(Wild(77)), nullptr);
        ASSERT_TRUE(Exchange(77));
        const uint32_t id = LastId(kExchange);
        if (c.then != Then::OnTime) {
            Advance(kPastTimeout);
            ASSERT_EQ(wild.got.size(), 1u);
            EXPECT_EQ(wild.got[0], nullptr);
            EXPECT_EQ(ui->Overlay(), 0) << "the time-out ends the waiting";
        }
        if (c.reply)
            Answer(id, c.reply);
        Advance(1);
        ASSERT_EQ(wild.got.size(), 1u) << "the caller hears of the exchange once";
        // A refusal in time also reaches the caller as a reply object; null stands for the
        // time-out alone.
        EXPECT_EQ(wild.got[0] != nullptr, c.then == Then::OnTime);
        EXPECT_EQ(PM().GetCardCount(205), c.granted ? 1 : 0);
        EXPECT_EQ(InBag(77), !c.granted);
        EXPECT_TRUE(InBag(78));
        EXPECT_EQ(Shows(true), c.granted && c.then == Then::OnTime)
            << "a late grant opens nothing over what the player does now";
        // The event is raised for a late grant only. In time, the caller has the reply and the
        // result popup opens instead.
        EXPECT_EQ(wildEvents, c.granted && c.then == Then::TimeOutThenLate ? 1 : 0);
        EXPECT_EQ(UIManager::Instance().ExistsUI<QKWildCardController>(), !c.granted)
            << "the choosing screen of a spent wild card closes";
        EXPECT_FALSE(Cards().Exchanging(77));
        EXPECT_EQ(ui->Overlay(), 0);
        // Once the late window has run out, nothing may change again: no second booking and no
        // second call to the caller.
        Advance(kLateWindow);
        EXPECT_EQ(PM().GetCardCount(205), c.granted ? 1 : 0);
        EXPECT_EQ(wild.got.size(), 1u);
    }
}

TEST_F(CardLateReplyTest, ACopyOfAWildCardReplyIsBookedOnce) {
    for (const Then then : {Then::OnTime, Then::TimeOutThenLate}) {
        SCOPED_TRACE(then == Then::OnTime ? "in time" : "after the time-out");
        TearDown();
        SetUp();
        ASSERT_TRUE(Exchange(77));
        const uint32_t id = LastId(kExchange);
        if (then == Then::TimeOutThenLate) {
            Advance(kPastTimeout);
            Push(kWildGrant);  // a pushed reply after the time-out cannot be told apart
            EXPECT_EQ(PM().GetCardCount(205), 0);
        }
        // The reply with the request's id settles the trade, so the pushed copy after it finds
        // nothing left to book. Card 205 stays at one copy on both paths.
        Answer(id, kWildGrant);
        Push(kWildGrant);
        Advance(1);
        EXPECT_EQ(PM().GetCardCount(205), 1);
        EXPECT_FALSE(InBag(77));
        EXPECT_EQ(wild.got.size(), 1u);
    }
}

TEST_F(CardLateReplyTest, AWildCardWhoseExchangeMayStillBeAnsweredIsNotSpentAgain) {
    ASSERT_TRUE(Exchange(77));
    const uint32_t first = LastId(kExchange);
    Advance(kPastTimeout);
    // The time-out does not free wild card 77, because the server may still have made the
    // exchange. A second request for it could spend one card twice, so it is held back, while 78
    // is not affected.
    EXPECT_FALSE(Exchange(77));
    EXPECT_EQ(Sent(kExchange), 1u);
    EXPECT_EQ(wild.got.size(), 1u) << "a trade not sent calls nobody back";

    ASSERT_TRUE(Exchange(78)) << "another wild card may go";
    Answer(LastId(kExchange), kWildGrant);
    EXPECT_FALSE(InBag(78));

    Answer(first, kWildGrant);  // the first one was made after all
    EXPECT_FALSE(InBag(77));
    EXPECT_EQ(PM().GetCardCount(205), 2);
    EXPECT_FALSE(Exchange(77)) << "spent: no longer in the bag";
    EXPECT_EQ(Sent(kExchange), 2u);
}

TEST_F(CardLateReplyTest, AWildCardUnansweredPastTheWindowMayBeExchangedAgain) {
    ASSERT_TRUE(Exchange(77));
    const uint32_t first = LastId(kExchange);
    Advance(kPastTimeout + kLateWindow);
    EXPECT_TRUE(InBag(77));
    EXPECT_EQ(PM().GetCardCount(205), 0);
    ASSERT_TRUE(Exchange(77));
    EXPECT_EQ(Sent(kExchange), 2u);
    // The first request is no longer known once its window has closed, so its grant books nothing
    // even while a second exchange of the same card is open. The caller has then heard twice: null
    // for the first, the refusal for the second.
    Answer(first, kWildGrant);  // past the window: the second exchange decides
    EXPECT_EQ(PM().GetCardCount(205), 0);
    Answer(LastId(kExchange), kWildRefusal);
    EXPECT_TRUE(InBag(77));
    EXPECT_EQ(wild.got.size(), 2u);
}

struct RecycleCase {
    const char* what;
    Then then;
    const char* reply;
    bool granted;
};

TEST_F(CardLateReplyTest, ARecycleEndsOnceAndAGrantIsBookedOnceOnEveryPath) {
    const RecycleCase cases[] = {
        {"granted in time", Then::OnTime, kRecycleGrant, true},
        {"granted after the time-out", Then::TimeOutThenLate, kRecycleGrant, true},
        {"refused after the time-out", Then::TimeOutThenLate, kRecycleRefusal, false},
        {"never answered", Then::TimeOutOnly, nullptr, false},
    };
    for (const RecycleCase& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        ASSERT_TRUE(Recycle());
        const uint32_t id = LastId(kRecycle);
        const bool late = c.then != Then::OnTime;
        if (late) {
            Advance(kPastTimeout);
            ASSERT_EQ(recycle.got.size(), 1u);
            EXPECT_EQ(recycle.got[0], nullptr);
        }
        if (c.reply) {
            Answer(id, c.reply);
            // The copy carries no request id and arrives after the trade is settled, so the totals
            // below must be those of one grant.
            Push(c.reply);  // a copy
        }
        Advance(6);  // past the presentation of a grant in time
        // The chest popup waits for the player, so it is closed by hand before the presentation is
        // checked as over. A late grant has no popup to close.
        if (c.then == Then::OnTime)
            if (auto* chest = UIManager::Instance().FindUI<QKCardGetPopupController>())
                chest->Close();
        Advance(6);
        ASSERT_EQ(recycle.got.size(), 1u);
        EXPECT_EQ(recycle.got[0] != nullptr, !late);
        // The player starts with three copies of 101 and 104 and 1000 coins. A grant takes one
        // copy of each, adds 500 coins for 1500 and books card 105 from inside the chest.
        EXPECT_EQ(PM().GetCardCount(101), c.granted ? 2 : 3);
        EXPECT_EQ(PM().GetCardCount(104), c.granted ? 2 : 3);
        EXPECT_EQ(PM().GetCardCount(105), c.granted ? 1 : 0);
        EXPECT_EQ(PM().Coins(), c.granted ? 1500 : 1000);
        EXPECT_EQ(PM().getCardForChestInfo(2).cd, c.granted ? 2'000'000 : 0);
        // The two events exclude each other: a presented trade ends with CardTradeOver, while a
        // late grant raises CardRefresh.
        EXPECT_EQ(tradesOver, c.granted && !late ? 1 : 0);
        EXPECT_EQ(cardRefreshes, c.granted && late ? 1 : 0);
        EXPECT_EQ(presented, c.granted && !late ? 1 : 0);
        if (late) {
            EXPECT_FALSE(Shows(false)) << "a late grant opens nothing";
        }
        EXPECT_EQ(ui->Overlay(), 0);
    }
}

TEST_F(CardLateReplyTest, NoSecondRecycleGoesWhileOneThatTimedOutMayStillBeAnswered) {
    ASSERT_TRUE(Recycle());
    const uint32_t first = LastId(kRecycle);
    Advance(kPastTimeout);
    // Unlike wild cards, which are held back one by one, this repeats the same recycle order and
    // is refused until the first is settled. The refused call adds nothing to the caller's
    // answers, so the list ends with two: the null and the later refusal.
    EXPECT_FALSE(Recycle());
    EXPECT_EQ(Sent(kRecycle), 1u);
    Answer(first, kRecycleGrant);
    EXPECT_EQ(PM().GetCardCount(101), 2);
    ASSERT_TRUE(Recycle()) << "settled: the next trade may go";
    Answer(LastId(kRecycle), kRecycleRefusal);
    EXPECT_EQ(PM().GetCardCount(101), 2);
    EXPECT_EQ(recycle.got.size(), 2u);
}

TEST_F(CardLateReplyTest, ASkipIsBookedOnceWhetherTheListClosedOrTheReplyCameLate) {
    PM().updateCardsForChestInfo(2, CardsForChestInfo{});
    Answers<QKS2CSkipCdForChest> skip;

    // The list that asked closes before the reply: the coins and the chest are still booked.
    auto* list = QKCardForChestBuyController::createAndPopup();
    ASSERT_NE(list, nullptr);
    list->buyChestCD(2, 300);
    Step(0);
    ASSERT_EQ(Sent(kSkip), 1u);
    list->Close();
    Advance(1);
    Answer(LastId(kSkip), kSkipGrant);
    // The price given to buyChestCD is taken once the grant lands: 1000 less 300 leaves 700. The
    // later skip brings it to 400.
    EXPECT_EQ(PM().Coins(), 700);
    EXPECT_EQ(PM().getCardForChestInfo(2).skipCount, 1);

    // A reply after the time-out, and a copy of it: the price is taken once.
    ASSERT_TRUE(Cards().SkipChestCooldown(2, 300, skip.Callback()));
    Step(0);
    const uint32_t id = LastId(kSkip);
    Advance(kPastTimeout);
    ASSERT_EQ(skip.got.size(), 1u);
    EXPECT_EQ(skip.got[0], nullptr);
    // The chest stays marked as being skipped after the time-out, so no third request goes out.
    // Only the late grant clears the mark, as the last check shows.
    EXPECT_FALSE(Cards().SkipChestCooldown(2, 300, skip.Callback()));
    EXPECT_EQ(Sent(kSkip), 2u);
    Answer(id, kSkipGrant);
    Push(kSkipGrant);
    EXPECT_EQ(PM().Coins(), 400);
    EXPECT_EQ(skip.got.size(), 1u);
    EXPECT_FALSE(UIManager::Instance().ExistsUI<NoticeController>());
    EXPECT_FALSE(Cards().Skipping(2));
}

TEST_F(CardLateReplyTest, ASetRewardClaimedAfterItsTimeOutIsCreditedOnceWithoutAPresentation) {
    constexpr const char* kClaim = "logic.logicHandler.claimRewards";
    constexpr const char* kGrant =
        R"({"type":"S2CClaimRewards","rewardIds":[41],"itemsList":[[{"itemType":0,"itemCount":30}]]})";
    Answers<QKS2CClaimRewards> claim;
    int shown = 0;
    ASSERT_TRUE(Cards().ClaimCardPackReward(41, claim.Callback(), [&] { ++shown; }));
    Step(0);
    const uint32_t id = LastId(kClaim);
    Advance(kPastTimeout);
    ASSERT_EQ(claim.got.size(), 1u);
    EXPECT_EQ(claim.got[0], nullptr);
    // Reward 41 may still be granted by the first claim, so a repeat is refused and neither of its
    // callbacks is called.
    EXPECT_FALSE(Cards().ClaimCardPackReward(41, claim.Callback(), [&] { ++shown; }));
    EXPECT_EQ(Sent(kClaim), 1u);
    Answer(id, kGrant);
    Push(kGrant);
    Advance(6);
    // The late grant credits 30 coins to the starting 1000 without running the presentation
    // callback. Reward 42 then adds 70 in time, for 1100, and does run it.
    EXPECT_EQ(PM().Coins(), 1030);
    EXPECT_EQ(claim.got.size(), 1u);
    EXPECT_EQ(shown, 0);
    EXPECT_FALSE(Cards().Claiming(41));

    // In time, the grant is presented and credited as it lands, once.
    ASSERT_TRUE(Cards().ClaimCardPackReward(42, claim.Callback(), [&] { ++shown; }));
    Step(0);
    Answer(LastId(kClaim), R"({"type":"S2CClaimRewards","rewardIds":[42],
        "itemsList":[[{"itemType":0,"itemCount":70}]]})");
    Advance(6);
    EXPECT_EQ(PM().Coins(), 1100);
    EXPECT_EQ(claim.got.size(), 2u);
    EXPECT_EQ(shown, 1);
}

}  // namespace
}  // namespace tolvaro
