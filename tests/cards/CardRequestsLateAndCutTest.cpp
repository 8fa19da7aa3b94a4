/*
 * Puts four trades of the card service through the same two mishaps: a reply that comes after the
 * time-out, and a connection cut while the request is out. A table describes how each trade is
 * sent, what the server grants and what one booking changes, and a single test body runs them all.
 * What it checks is that a grant is booked exactly once and that the caller is told once per
 * accepted trade.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "cards/CardTradeFixture.h"
#include "net/messages/CardMessages.h"
#include "net/messages/GeneralMessages.h"
#include "ui/NoticeController.h"

namespace tolvaro {
namespace {

// What the caller of a trade was told.
struct Told {
    // Counts calls rather than noting that one came, so that a second notification for the same
    // trade is caught.
    int times = 0;
    bool replied = false;  // the last time: a reply, not null
    // The callback keeps a pointer to this object, which must therefore outlive the trade, late
    // replies included.
    template <class Reply>
    std::function<void(const std::shared_ptr<Reply>&)> Callback() {
        return [this](const std::shared_ptr<Reply>& reply) {
            ++times;
            replied = reply != nullptr;
        };
    }
};

class CardRequestsLateAndCutTest : public testing::CardTradeFixture {
  protected:
    // Takes in popups of whatever type, so a late grant that opened an unexpected one would show
    // as well.
    static int Popups() { return UIManager::Instance().popUpCount(); }
};

// One trade of the card service: how it is asked, the grant the server sends, and how much of
// the player's state one booking of that grant moves.
struct Trade {
    const char* name;
    const char* route;
    const char* grant;
    // Returns whether the service accepted the trade. On false nothing was sent and the callback
    // is not called.
    std::function<bool(Told&)> send;
    std::function<bool()> inFlight;
    // Measured from the player LoadPlayer() sets up, so it is 0 before a booking and has to be
    // adapted if that player changes.
    std::function<int64_t()> booked;
    int64_t once;
};

// The functions fetch the managers when they are called and hold no reference to them. The table
// is built once, but the fixture is set up afresh for each run.
const Trade kTrades[] = {
    {"wild card exchange", "logic.logicHandler.exchangeWildCard",
     R"({"type":"S2CExchangeWildCard","normalCard":{"itemType":6,"itemId":205,"itemCount":1}})",
     [](Told& told) {
         return CardManager::Instance().ExchangeWildCard(testing::CardTradeFixture::Wild(77), 205,
                                                         told.Callback<QKS2CExchangeWildCard>());
     },
     [] { return CardManager::Instance().Exchanging(77); },
     [] { return int64_t{HProfileManager::Instance().GetCardCount(205)}; }, 1},
    {"recycle", "logic.logicHandler.recycleCards",
     // Coins and a wooden card chest holding card 105.
     R"({"type":"S2CRecycleCards","boxId":2,
         "items":[{"itemType":0,"itemCount":500},
                  {"itemType":100,"itemId":1,"itemCount":1,
                   "items":[{"itemType":6,"itemId":105,"itemCount":1}]}],
         "cardsForChestsInfo":{"cd":2000000,"skipFlag":0,"skipCount":0,"skipCost":50}})",
     [](Told& told) {
         CardManager::RecycleOrder order;
         order.boxId = 2;
         order.cardMap = {{101, 1}};
         return CardManager::Instance().RecycleCards(std::move(order),
                                                     told.Callback<QKS2CRecycleCards>(), [] {});
     },
     [] { return CardManager::Instance().Recycling(); },
     // The spent copy is booked at once, in time or late; a second booking would spend one more.
     [] { return int64_t{3 - HProfileManager::Instance().GetCardCount(101)}; }, 1},
    {"chest cool-down skip", "logic.logicHandler.skipCDForChest",
     R"({"type":"S2CSkipCdForChest","boxId":2,
         "cardsForChestsInfo":{"cd":1060000,"skipFlag":1,"skipCount":1,"skipCost":600}})",
     [](Told& told) {
         // 300 is the price agreed on asking and the amount booked. The 600 in the grant must not
         // be what is charged.
         return CardManager::Instance().SkipChestCooldown(2, 300,
                                                          told.Callback<QKS2CSkipCdForChest>());
     },
     [] { return CardManager::Instance().Skipping(2); },
     [] { return 1000 - HProfileManager::Instance().Coins(); }, 300},
    {"set reward claim", "logic.logicHandler.claimRewards",
     R"({"type":"S2CClaimRewards","rewardIds":[41],"itemsList":[[{"itemType":0,"itemCount":30}]]})",
     [](Told& told) {
         return CardManager::Instance().ClaimCardPackReward(41, told.Callback<QKS2CClaimRewards>(),
                                                            [] {});
     },
     [] { return CardManager::Instance().Claiming(41); },
     [] { return HProfileManager::Instance().Coins() - 1000; }, 30},
};

enum class Path { AnsweredLate, Cut };

TEST_F(CardRequestsLateAndCutTest,
       ALateGrantIsBookedOnceQuietlyAndACutTradeEndsAtOnceAndMayGoAgain) {
    for (const Trade& trade : kTrades) {
        for (const Path path : {Path::AnsweredLate, Path::Cut}) {
            SCOPED_TRACE(std::string(trade.name) +
                         (path == Path::Cut ? ", cut" : ", answered after its time-out"));
            // Each combination needs an untouched player and connection. The first pass tears down
            // what gtest has just set up, and the last set-up is left for gtest to tear down.
            TearDown();
            SetUp();
            Told told;
            ASSERT_TRUE(trade.send(told));
            Step(0);
            // Kept now, because the late answers further down must name this very request.
            const uint32_t id = LastId(trade.route);
            EXPECT_EQ(ui->Overlay(), 1);
            if (path == Path::Cut) {
                connector->RaiseState(NetWorkState::DISCONNECTED);
                Step(0);
                EXPECT_EQ(told.times, 1) << "ended at once, long before its time-out";
                EXPECT_FALSE(told.replied);
                EXPECT_FALSE(trade.inFlight());
                EXPECT_EQ(trade.booked(), 0);

                // The new login brings a new connection, so its count of sent requests starts at 0
                // again. The player is loaded after it, since the login reply replaces the
                // profile.
                connector = &LoginGuest();
                LoadPlayer();
                ASSERT_TRUE(trade.send(told)) << "a cut trade leaves nothing waiting for its reply";
                Step(0);
                ASSERT_EQ(Sent(trade.route), 1u);
                Answer(LastId(trade.route), trade.grant);
                Advance(6);
                // One call with null for the cut trade and one with the reply for its repeat.
                EXPECT_EQ(told.times, 2);
                EXPECT_TRUE(told.replied);
                EXPECT_EQ(trade.booked(), trade.once);
                // Runs past the time-out and the late window, 70.5 s in all, to show that neither
                // timer books or undoes anything after a reply in time.
                Advance(kPastTimeout + kLateWindow);
                EXPECT_EQ(trade.booked(), trade.once);
                continue;
            }
            Advance(kPastTimeout);
            EXPECT_EQ(told.times, 1);
            EXPECT_FALSE(told.replied);
            EXPECT_EQ(ui->Overlay(), 0) << "the time-out ends the waiting";
            EXPECT_FALSE(trade.inFlight());

            // The trade no longer counts as in flight, yet it can't be sent again: the service
            // tells waiting for a reply apart from still being able to book one.
            EXPECT_FALSE(trade.send(told)) << "it may still be answered: not asked twice";
            Step(0);
            EXPECT_EQ(Sent(trade.route), 1u);
            EXPECT_EQ(told.times, 1) << "a trade refused here tells nobody";

            // The grant, delivered twice by the connection, and a push of the same type.
            EXPECT_TRUE(connector->AnswerKeeping(id, Obj(trade.grant)));
            // AnswerKeeping leaves the request answerable, so the same id can deliver the grant
            // twice. The push then brings the same content without belonging to a request.
            EXPECT_TRUE(connector->AnswerKeeping(id, Obj(trade.grant)));
            Push(trade.grant);
            Advance(0.5);
            EXPECT_EQ(Popups(), 0) << "a late grant opens nothing over what the player does";
            EXPECT_EQ(EffectManager::Instance().RunningRewardRuns(), 0u) << "nor flies its goods";
            EXPECT_FALSE(UIManager::Instance().ExistsUI<NoticeController>());
            EXPECT_EQ(ui->Overlay(), 0);
            // Three deliveries, one booking: for the skip 300 coins are gone, not 600 or 900.
            EXPECT_EQ(trade.booked(), trade.once);
            EXPECT_EQ(told.times, 1) << "a late grant tells no caller";
            // Once the window has closed the total must still be the same, so nothing was merely
            // put off.
            Advance(kLateWindow);
            EXPECT_EQ(trade.booked(), trade.once);
        }
    }
}

}  // namespace
}  // namespace tolvaro
