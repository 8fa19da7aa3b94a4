/*
 * Checks that a reply which changes the player's state is booked exactly once when the request
 * timed out or lost its connection. Both tests walk the same table of cases: Reset gives each case
 * a fresh login, prepare loads what the request needs, send makes it, and measure reads the
 * affected number before and after the reply. Callbacks and listeners add to counters in the
 * fixture, which the tests compare with what the case promises. A new kind of request is covered
 * by adding a row to the table.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "core/EventManager.h"
#include "core/LocalStorage.h"
#include "social/AvatarAndNameHelper.h"
#include "social/FacebookManager.h"
#include "social/GiftsManager.h"
#include "social/RewardClaims.h"
#include "social/SocialRewardManager.h"
#include "social/SocialTestSupport.h"

namespace tolvaro {
namespace {

// Friend a is the one the card goes to, and r1 is the request that gets accepted, so both ids are
// repeated in the cases below.
constexpr const char* kFriendsWithRequest = R"({"type":"S2CGetFriends",
    "friends":[{"_id":"a","islandId":2}],"nativeFriendRequests":[{"_id":"r1"}]})";
// b sent a coins gift (id 3); two cards went out today.
constexpr const char* kGiftList = R"({"type":"S2CGetGifts",
    "gifts":[{"id":3,"item":{"itemType":0,"itemCount":10000},"sender":{"_id":"b"}}],
    "sendInfos":{},"dailyClaimedCounts":{},"cardSendInfo":{"countSent":2}})";

// A fan-page code's every try waits out its time-out, and each further one its back-off first.
constexpr int kFanpageTries = SocialRewardManager::kMaxAttempts;
// The back-off grows by one unit per further try, so n tries wait 1 + 2 + ... + (n - 1) = n(n - 1)
// / 2 units. Three tries, for example, would take three time-outs plus three units. The integer
// division is exact, since one of two neighbouring numbers is even.
constexpr double kFanpageGivesUp =
    kFanpageTries * SocialRewardManager::kTimeoutSec +
    SocialRewardManager::kRetryBackoffSec * (kFanpageTries * (kFanpageTries - 1) / 2);

// The members are public because the case table lives outside the class and its lambdas and member
// pointers reach into the fixture.
class SocialStateRequestsTest : public testing::SocialTest {
  public:
    struct Case {
        const char* what;
        const char* route;
        // What the player holds before the request (a list, a friend request), then the request.
        std::function<void(SocialStateRequestsTest&)> prepare, send;
        const char* reply;
        // The part of the player's state the reply changes, and by how much.
        std::function<int64_t(const SocialStateRequestsTest&)> measure;
        // The difference between two calls of measure, so it is 300 for coins and 1 for a
        // condition that turns from false to true.
        int64_t gain;
        // Seconds until the service has given up on its last try. A value that is too small would
        // deliver the reply while a try is still open, and the late path would go untested.
        double pastTimeout;
        // True where the service sends the request again by itself after the relogin; false where
        // the cut ends it for good.
        bool resentAfterRelogin;
        // False for a service that takes no completion callback. The counter of ended requests
        // must then stay at 0.
        bool tellsItsEnd = true;
    };

    // The gift list needs two replies in this order, friends first and gifts second; the other way
    // round, Answer might find no gifts request to answer.
    void LoadGifts() {
        GiftsManager::Instance().getGiftsList(nullptr);
        Step(0);
        Answer(kFriends, kFriendsWithRequest);
        Answer(kGifts, kGiftList);
    }
    void LoadFriends() {
        FacebookManager::Instance().getFriendList(nullptr);
        Step(0);
        Answer(kFriends, kFriendsWithRequest);
    }
    // The player confirms every notice shown.
    void ConfirmNotices() {
        // The index carries on from the previous call, so no notice is confirmed twice, and the
        // size is read again each round so that a notice raised by a confirmation is handled as
        // well.
        for (; confirmed < ui->notices.size(); ++confirmed)
            if (ui->notices[confirmed].onYes)
                ui->notices[confirmed].onYes();
    }
    // The connector must point at the new login's connection before the event is raised, because
    // the services resend on that event and the test looks for their requests there.
    void Relogin() {
        connector = &LoginGuest(kLogin);
        EventManager::Instance().TriggerEvent(EventManager::Keys::OnReconnectSuccess);
        Step(0);
    }
    // GoogleTest renews the fixture per test, not per table row, so each row does it here. The
    // counters are cleared by hand, and the share listener is added after SetUp, once the new
    // login is done.
    void Reset() {
        TearDown();
        SetUp();
        ended = 0;
        presented = 0;
        confirmed = 0;
        shares = 0;
        shareRecords = EventManager::Instance().AddListener(EventManager::Keys::OnShareRecord,
                                                            [this](IEventParam*) { ++shares; });
    }
    std::function<void(const std::string&)> End() {
        return [this](const std::string&) { ++ended; };
    }

    int ended = 0;
    int presented = 0;
    size_t confirmed = 0;
    int64_t shares = 0;
    ScopedConnection shareRecords;
};

using Fixture = SocialStateRequestsTest;

// A null prepare becomes an empty std::function, which the tests check before calling. A member
// pointer such as &Fixture::LoadGifts is called with the fixture as its argument.
const Fixture::Case kCases[] = {
    {"a reward claim", "logic.logicHandler.claimRewards", nullptr,
     [](Fixture& t) {
         RewardClaims::Instance().Claim(
             7, "test",
             [&t](const RewardClaims::Result&) {
                 // Counts the answer to the asker. The last callback counts presentations
                 // separately, and must stay at 0 for a late reply.
                 ++t.ended;
                 return true;
             },
             [&t] { ++t.presented; });
     },
     R"({"type":"S2CClaimRewards","rewardIds":[7],"itemsList":[[{"itemType":0,"itemCount":300}]]})",
     [](const Fixture&) { return HProfileManager::Instance().Coins(); }, 300,
     RewardClaims::kTimeout, true},
    {"a gift collection", "logic.socialHandler.claimGifts", &Fixture::LoadGifts,
     [](Fixture& t) { GiftsManager::Instance().claimOneGift(3, t.End()); },
     R"({"type":"S2CClaimGifts","giftIds":[3],"items":[{"itemType":0,"itemCount":10000}],
         "dailyClaimedCounts":{"0":1}})",
     [](const Fixture&) { return HProfileManager::Instance().Coins(); }, 10000,
     GiftsManager::kTimeoutSec, true},
    {"a card sent to a friend", "logic.socialHandler.sendGifts", &Fixture::LoadGifts,
     [](Fixture& t) {
         // The player has to own card 77 before it can be sent. The gift list set the number sent
         // today to 2 and the reply says 3, hence a gain of 1.
         HProfileManager::Instance().AddCard(77, 1);
         GiftsManager::Instance().sendCards({77}, "a", t.End());
     },
     R"({"type":"S2CSendGifts","cardSendInfo":{"countSent":3,"cards":{"77":0}}})",
     [](const Fixture&) { return int64_t{GiftsManager::Instance().CardSentCount()}; }, 1,
     GiftsManager::kTimeoutSec, false},
    {"a fan-page code", "logic.socialHandler.getFanpageReward",
     [](Fixture&) {
         // Stored in the player's scope, so it has to happen after the login. The measure turns
         // from 0 to 1 when the reply has cleared the code.
         LocalStorage::SetString(LocalStorage::Key::FanpageCode, "SUMMER_5",
                                 LocalStorage::Scope::Player);
     },
     [](Fixture& t) { SocialRewardManager::Instance().ResolveFanpageReward([&t] { ++t.ended; }); },
     R"({"type":"S2CGetFanpageReward","reward":{"id":71,"reason":8,"items":[]}})",
     [](const Fixture&) { return int64_t{SocialRewardManager::Instance().FanpageCode().empty()}; },
     1, kFanpageGivesUp, false},
    {"accepting a friend request", "logic.socialHandler.handleNativeFriendReq",
     &Fixture::LoadFriends,
     [](Fixture& t) {
         FacebookManager::Instance().handleFriendRequest(
             "r1", FacebookManager::kHandleAccept,
             [&t](bool, int, const std::string&) { ++t.ended; });
     },
     R"({"type":"S2CHandleNativeFriendReq"})",
     [](const Fixture&) { return int64_t{FacebookManager::Instance().isFriend("r1")}; }, 1,
     FacebookManager::kRequestTimeoutSec, false},
    {"an invite counted as a share", "logic.socialHandler.share", nullptr,
     [](Fixture& t) { SocialRewardManager::Instance().ReportShare([&t] { ++t.ended; }); },
     R"({"type":"S2CShare","activityData":[{"activityId":7,"activityType":3}]})",
     [](const Fixture& t) { return t.shares; }, 1, SocialRewardManager::kTimeoutSec, false},
    {"a new avatar and name", "logic.socialHandler.setAvatarName", nullptr,
     [](Fixture&) { AvatarAndNameHelper::Instance().SetSelfAvatarAndName(5, "Captain"); },
     R"({"type":"S2CSetAvatarName","name":"Captain","avatarId":5})",
     [](const Fixture&) {
         // The login names the player "Me", so this is 0 until the reply is applied.
         return int64_t{HProfileManager::Instance().Profile().name == "Captain"};
     },
     1, AvatarAndNameHelper::kMaxSendAttempts* NetManager::kDefaultTimeoutSec, true, false},
};

// A reply after the request's last time-out is booked once, without a popup or a notice, by
// the service that asked.
TEST_F(SocialStateRequestsTest, AReplyAfterTheTimeOutIsBookedOnceAndQuietly) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Reset();
        if (c.prepare)
            c.prepare(*this);
        // Taken after prepare, which may itself change the measured number, and before send, so
        // that anything booked ahead of the reply shows up as a difference.
        const int64_t before = c.measure(*this);
        c.send(*this);
        Step(0);
        ASSERT_NE(connector->Last(c.route), nullptr);
        // Each further try leaves on the next frame.
        Advance(c.pastTimeout + 5, 0.5);
        // Some requests may tell the asker only after the player has closed the notice, so the
        // notices are confirmed before the count is checked.
        ConfirmNotices();
        if (c.tellsItsEnd) {
            EXPECT_EQ(ended, 1) << "the asker hears of the time-out";
        }
        EXPECT_EQ(c.measure(*this), before);
        // Counted after the confirmations, so any notice beyond this number was caused by the late
        // reply.
        const size_t notices = ui->notices.size();
        // The id of the newest try, because earlier ones may have been replaced by retries.
        const uint32_t id = connector->Last(c.route)->id;
        ASSERT_TRUE(connector->AnswerKeeping(id, Obj(c.reply)));
        Step(0);
        EXPECT_EQ(c.measure(*this), before + c.gain) << "booked at once";
        // The same reply is delivered twice more, once under the same id and once as a push
        // without a request. Neither may add to the measure.
        connector->AnswerKeeping(id, Obj(c.reply));
        Push(c.reply);
        Advance(2, 0.5);
        EXPECT_EQ(c.measure(*this), before + c.gain) << "booked once";
        EXPECT_EQ(ended, c.tellsItsEnd ? 1 : 0);
        EXPECT_EQ(presented, 0);
        EXPECT_EQ(ui->notices.size(), notices) << "no notice over what the player does";
    }
}

// A lost connection ends the request at once, or sends it again after the relogin where the
// server grants it once anyway; the answer is booked once.
TEST_F(SocialStateRequestsTest, ARequestCutByTheConnectionEndsAtOnceOrGoesAgainAfterTheRelogin) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Reset();
        if (c.prepare)
            c.prepare(*this);
        c.send(*this);
        Step(0);
        ASSERT_NE(connector->Last(c.route), nullptr);
        connector->RaiseState(NetWorkState::DISCONNECTED);
        Advance(0.1);
        ConfirmNotices();
        if (c.tellsItsEnd) {
            // A request that will be sent again is still open at this point, so its asker must not
            // have been told anything yet.
            EXPECT_EQ(ended, c.resentAfterRelogin ? 0 : 1);
        }
        Relogin();
        // Measured only after the relogin, since the login loads the profile afresh; coins, for
        // instance, are back at 500.
        const int64_t before = c.measure(*this);
        const auto* again = connector->Last(c.route);
        if (!c.resentAfterRelogin) {
            EXPECT_EQ(again, nullptr) << "not sent again";
            continue;
        }
        ASSERT_NE(again, nullptr) << "sent again after the relogin";
        connector->Answer(again->id, Obj(c.reply));
        Advance(10, 0.5);
        EXPECT_EQ(c.measure(*this), before + c.gain);
        EXPECT_EQ(ended, c.tellsItsEnd ? 1 : 0);
    }
}

}  // namespace
}  // namespace tolvaro
