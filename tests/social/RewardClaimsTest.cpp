/*
 * Follows claims of reward 7 from the request to the booking, with replies that come in time,
 * late, twice or not at all. Claim() sends the request and runs one step; the tests then answer by
 * the request's id, so that a reply can still be matched after the time-out has been reported.
 * What the asker heard, how often a grant was presented and the balances in HProfileManager are
 * checked separately, because a grant is booked even when nobody presents it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/SocialWiring.h"
#include "social/RewardClaims.h"
#include "social/SocialTestSupport.h"
#include "support/CapturedLog.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

using testing::SocialTest;
using Outcome = RewardClaims::Outcome;
constexpr const char* kClaim = "logic.logicHandler.claimRewards";
// Just over the limit: the claim has timed out by then, but its late window is still open.
constexpr double kPastTimeout = RewardClaims::kTimeout + 0.1;
// 300 coins and 5 spins for reward 7.
constexpr const char* kGrant = R"({"type":"S2CClaimRewards","rewardIds":[7],
    "itemsList":[[{"itemType":0,"itemCount":300},{"itemType":2,"itemCount":5}]]})";
constexpr const char* kRefusal = R"({"type":"S2CClaimRewards","errorCode":500,"message":"no"})";

// When the reply comes: before the time-out, after it but within the late window, or never.
enum class Then { OnTime, TimeOutThenLate, TimeOutOnly };

struct Case {
    const char* what;
    Then then;
    const char* reply;
    bool screenOpen;  // whether the asking screen still wants to present the grant
    bool granted;
};

class RewardClaimsTest : public SocialTest {
  protected:
    RewardClaims& Claims() { return RewardClaims::Instance(); }
    bool Claim() {
        // The first callback records the outcome, and its return value tells the service whether
        // the grant may be presented; the second one counts the presentations.
        const bool sent = Claims().Claim(
            7, "test",
            [this](const RewardClaims::Result& result) {
                answers.push_back(result.outcome);
                return screenOpen;
            },
            [this] { ++presented; });
        Step(0);
        return sent;
    }
    static int64_t Coins() { return HProfileManager::Instance().Coins(); }
    static int64_t Spins() { return HProfileManager::Instance().Spins(); }

    std::vector<Outcome> answers;
    int presented = 0;
    bool screenOpen = true;
};

TEST_F(RewardClaimsTest, AClaimEndsOnceAndAGrantIsBookedOnceOnEveryPath) {
    const Case cases[] = {
        {"granted in time", Then::OnTime, kGrant, true, true},
        {"granted in time after the screen closed", Then::OnTime, kGrant, false, true},
        {"refused in time", Then::OnTime, kRefusal, true, false},
        {"granted after the time-out", Then::TimeOutThenLate, kGrant, true, true},
        {"refused after the time-out", Then::TimeOutThenLate, kRefusal, true, false},
        {"never answered", Then::TimeOutOnly, nullptr, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases all claim reward 7, so each starts from a fresh fixture; a grant booked in one
        // would otherwise bear on the next.
        TearDown();
        SetUp();
        // These are members of the test object that SetUp does not touch, so they are cleared by
        // hand.
        answers.clear();
        presented = 0;
        screenOpen = c.screenOpen;
        const int64_t coins = Coins();
        const int64_t spins = Spins();
        ASSERT_TRUE(Claim());
        // Kept now, because a late reply has to name this very request.
        const uint32_t id = connector->Last(kClaim)->id;
        if (c.then != Then::OnTime) {
            Advance(kPastTimeout);
            EXPECT_EQ(answers, std::vector<Outcome>{Outcome::TimedOut});
            EXPECT_TRUE(Claims().AwaitingLateReply(7));
        }
        // `reply` is null for the claim that is never answered; its balances then have to stay as
        // they were.
        if (c.reply) {
            EXPECT_TRUE(connector->Answer(id, Obj(c.reply)));
            Step(0);
            // A grant in time for an open screen is left out here: its balance is checked only
            // after the ten seconds below, which give the presentation time to run.
            if (c.then != Then::OnTime || !c.screenOpen) {
                EXPECT_EQ(Coins(), coins + (c.granted ? 300 : 0))
                    << "booked at once, without a presentation";
            }
            // A second booking would show below as 600 coins and 10 spins in place of 300 and 5.
            Push(c.reply);  // the same reply once more
        }
        Advance(10, 0.1);
        EXPECT_EQ(answers.size(), 1u) << "the asker hears of the claim once";
        if (c.then == Then::OnTime) {
            EXPECT_EQ(answers.front(), c.granted ? Outcome::Granted : Outcome::Refused);
        }
        EXPECT_EQ(Coins(), coins + (c.granted ? 300 : 0));
        EXPECT_EQ(Spins(), spins + (c.granted ? 5 : 0));
        EXPECT_EQ(presented, c.granted && c.then == Then::OnTime && c.screenOpen ? 1 : 0)
            << "only a grant in time for an open screen is presented";
        EXPECT_EQ(Claims().Granted(7), c.granted);
        // When the window closes, the claim is no longer awaited, and the closing itself brings
        // neither another answer nor another booking.
        Advance(RewardClaims::kLateWindowSec);
        EXPECT_FALSE(Claims().AwaitingLateReply(7));
        EXPECT_EQ(Coins(), coins + (c.granted ? 300 : 0));
        EXPECT_EQ(answers.size(), 1u);
    }
}

// Card 77, a wooden chest of cards 78 and 79, a golden card 80 and a box of card 81 and
// equipment 5, for reward 7.
constexpr const char* kCardGrant = R"({"type":"S2CClaimRewards","rewardIds":[7],"itemsList":[[
    {"itemType":6,"itemId":77,"itemCount":1},
    {"itemType":100,"itemId":1,"itemCount":1,"items":[{"itemType":6,"itemId":78,"itemCount":1},
        {"itemType":6,"itemId":79,"itemCount":2}]},
    {"itemType":10,"itemId":0,"itemCount":1,"items":[{"itemType":6,"itemId":80,"itemCount":1}]},
    {"itemType":9,"itemId":3,"itemCount":1,"items":[{"itemType":6,"itemId":81,"itemCount":1},
        {"itemType":7,"itemId":5,"itemCount":1}]},
    {"itemType":0,"itemCount":300}]]})";

TEST_F(RewardClaimsTest, TheCardsChestsAndBoxesOfAGrantNobodyPresentsReachTheAlbumAtOnce) {
    struct QuietCase {
        const char* what;
        bool late;
    };
    for (const QuietCase& c : {QuietCase{"granted after the time-out", true},
                               QuietCase{"granted in time after the screen closed", false}}) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        InstallSocialWiring();
        answers.clear();
        presented = 0;
        // Nobody presents the grant in either case: one comes too late, and for the other the
        // asker returns false.
        screenOpen = false;
        // Held by reference, so that it goes on counting the refreshes that follow.
        int& refreshes = Count(EventManager::Keys::CardRefresh);
        const int64_t coins = Coins();
        ASSERT_TRUE(Claim());
        const uint32_t id = connector->Last(kClaim)->id;
        if (c.late)
            Advance(kPastTimeout);
        ASSERT_TRUE(connector->Answer(id, Obj(kCardGrant)));
        Step(0);
        HProfileManager& profiles = HProfileManager::Instance();
        // Cards inside a chest, a golden card or a box count like the loose card 77. Card 79 has
        // an itemCount of 2 and is checked on its own.
        for (int32_t card : {77, 78, 80, 81})
            EXPECT_EQ(profiles.GetCardCount(card), 1) << "card " << card;
        EXPECT_EQ(profiles.GetCardCount(79), 2);
        const auto* equips = profiles.getEquipInfoList();
        // Both the pointer and what it points to are tested, since there may be no list to take
        // the size of.
        ASSERT_TRUE(equips && *equips);
        EXPECT_EQ((*equips)->size(), 1u);
        EXPECT_EQ(Coins(), coins + 300);
        EXPECT_EQ(refreshes, 1) << "an open album shows them";
        EXPECT_EQ(presented, 0);
        EXPECT_FALSE(UIManager::HasInstance() && UIManager::Instance().popUpCount() > 0);
        Push(kCardGrant);
        EXPECT_EQ(profiles.GetCardCount(77), 1) << "booked once";
    }
}

TEST_F(RewardClaimsTest, AClaimThatMayStillBeAnsweredIsNotSentAgainUntilItsWindowEnds) {
    ASSERT_TRUE(Claim());
    EXPECT_FALSE(Claim()) << "one claim of a reward at a time";
    Advance(kPastTimeout);
    {
        // The log is captured in this block alone, so the count covers just this refusal. After
        // the time-out a second claim is not only turned away but also logged as an error.
        testing::CapturedLog log;
        EXPECT_FALSE(Claim());
        EXPECT_EQ(log.ErrorsWith("may still be answered; not sent again"), 1u);
    }
    EXPECT_EQ(Sent(kClaim), 1u);
    Advance(RewardClaims::kLateWindowSec);
    ASSERT_TRUE(Claim());
    EXPECT_EQ(Sent(kClaim), 2u);
    Answer(kClaim, kGrant);
    // The two claims that were turned away left no outcome here; their callbacks did not run.
    EXPECT_EQ(answers, (std::vector<Outcome>{Outcome::TimedOut, Outcome::Granted}));
}

TEST_F(RewardClaimsTest, AReleasedServiceHearsNothingOfItsClaims) {
    ASSERT_TRUE(Claim());
    const uint32_t id = connector->Last(kClaim)->id;
    Advance(kPastTimeout);
    const int64_t coins = Coins();
    // Released after the time-out but before the reply, so the late grant finds nobody to book it.
    // The one answer counted below is the time-out reported earlier.
    RewardClaims::Release();
    connector->Answer(id, Obj(kGrant));
    Advance(RewardClaims::kLateWindowSec);
    EXPECT_EQ(Coins(), coins);
    EXPECT_EQ(answers.size(), 1u);
}

}  // namespace
}  // namespace tolvaro
