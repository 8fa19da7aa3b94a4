/*
 * Runs a table of event claims through a late answer, a closed screen and a cut connection. Each
 * Case supplies its own steps as functions, so Late(), ScreenGone() and Cut() can play one
 * sequence for battle pass, collect and tournament events alike. The test resets the fixture
 * before every run, opens the event and hands over to one of the three. Payment is judged by the
 * change in the purse, and booking by the state of the event itself.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <functional>
#include <string>

#include "app/EventGameWiring.h"
#include "battlepass/BattlePassActivity.h"
#include "battlepass/BattlePassTestSupport.h"
#include "engine/ui/Input.h"
#include "events/ActivityManager.h"
#include "events/ActivityType.h"
#include "events/CollectActivityRewardController.h"
#include "events/EventTestSupport.h"
#include "tournament/TournamentFinalRewardController.h"
#include "tournament/TournamentRewardController.h"
#include "tournament/TournamentTestSupport.h"
#include "ui/EffectManager.h"
#include "ui/NoticeController.h"

namespace tolvaro {
namespace {

using testing::OpenPass;
using testing::PassRecord;

// The event claims whose replies change the player's state, through the real events, screens,
// registry and network manager: a claim answered after its time-out is booked once without a
// presentation, one whose screen went first is booked all the same, and one cut with its
// connection ends at once and may be claimed again after the relogin, paying once.
class EventClaimLateAndCut : public testing::TournamentTest {
  protected:
    void SetUp() override {
        TournamentTest::SetUp();
        RegisterEventGameMakers();
    }
    static int64_t Purse() { return HProfileManager::Instance().Coins(); }
    static size_t RewardRuns() { return EffectManager::Instance().RunningRewardRuns(); }
    // The time-out's or the cut's notice, if one shows, is taken.
    static void TakeNotice() {
        if (auto* notice = UI().FindUI<NoticeController>())
            notice->onClickYes();
        Step(0);
    }

    // One claim and all that differs about it. `closeScreen` and `present` may be null: without
    // the first the ScreenGone path is skipped, and the second is used by Cut() alone. The other
    // functions must be set.
    struct Case {
        const char* name;
        const char* route;
        // Must be the time-out the claim really uses, since Late() waits just half a second
        // longer.
        double timeoutSec;
        // Opens what asks (once per case) and taps the claim.
        std::function<void(EventClaimLateAndCut&)> open;
        std::function<void(EventClaimLateAndCut&)> claim;
        // Closes the screen that asked, where one did.
        std::function<void(EventClaimLateAndCut&)> closeScreen;
        // Takes the presentation of a grant in time to its end, where it waits for taps.
        std::function<void()> present;
        std::function<bool()> inFlight;
        // Reads the event's own state, not the purse, so a claim that pays without being marked as
        // claimed still fails.
        std::function<bool()> booked;
        std::string grant;
        // Coins the grant adds to the purse; it has to match the item count inside `grant`.
        int64_t pays;
    };
    std::vector<Case> Cases() {
        const std::string coins300 = R"("items":[{"itemType":0,"itemCount":300}])";
        // Looks the event up on every call. The table is built once, but Reset() comes before each
        // run, so a pointer kept from an earlier run would be stale. The lambdas below capture
        // this one by value because they outlive Cases().
        auto pass = [] {
            return dynamic_cast<BattlePassActivity*>(ActivityManager::Instance().getActivity(23));
        };
        auto tournament = [] {
            return dynamic_cast<TournamentActivity*>(ActivityManager::Instance().getActivity(kId));
        };
        return {
            {"battle pass stage", "logic.activityHandler.claimPassReward",
             BattlePassActivity::kRequestTimeout,
             [](EventClaimLateAndCut&) { OpenPass(PassRecord(12)); },
             [pass](EventClaimLateAndCut&) { pass()->claimReward(1, 0, nullptr); }, nullptr,
             nullptr, [pass] { return pass()->claimInFlight(); },
             [pass] { return pass()->isClaimedReward(1, false); },
             R"({"type":"S2CClaimPassReward","errorCode":0,"rewardIndex":1,"passActive":0,)" +
                 coins300 + "}",
             300},
            {"battle pass bank", "logic.activityHandler.claimPassBonusBank",
             BattlePassActivity::kRequestTimeout,
             [](EventClaimLateAndCut&) {
                 // The bank is claimed from a pass whose record is closed and still holds 100
                 // spins; an empty bank afterwards means the claim was booked.
                 ActivityData closed = PassRecord(80, 1, false);
                 closed.bonusBankSpins = 100;
                 OpenPass(closed);
             },
             [pass](EventClaimLateAndCut&) { pass()->claimBonusBank(nullptr, nullptr); }, nullptr,
             nullptr, [pass] { return pass()->claimInFlight(); },
             [pass] { return pass()->getBonusBankSpins() == 0; },
             R"({"type":"S2CClaimPassBonusBank","errorCode":0,)" + coins300 + "}", 300},
            {"collect sections", "logic.activityHandler.claimCollectActivityReward",
             SectionRewardClaims::kTimeout,
             [](EventClaimLateAndCut&) {
                 ActivityData record = testing::EventRecord(1, ActivityType::COMMON_SYMBOL_COLLECT);
                 // 120 collected passes the first section at 100 but not the second. The reply
                 // then carries on with the 20 left over, a maximum of 200 and section index 1.
                 // The section is configured with 500 coins while the reply grants 300, and 300 is
                 // what must be paid.
                 record.collectCount = 120;
                 record.collectMax = 100;
                 boost::json::array sections{
                     boost::json::object{{"collectCount", 100}, {"item", Coins(500)}},
                     boost::json::object{{"collectCount", 200}, {"item", Coins(800)}}};
                 testing::OpenEvent(1, ActivityType::COMMON_SYMBOL_COLLECT, "candy",
                                    {{"collectReward", {{"rewardsData", sections}}}}, record)
                     .showRewardPopup(nullptr);
                 Advance(1.1);
             },
             [](EventClaimLateAndCut&) {
                 // Late() claims a second time after the time-out, when a notice may lie over the
                 // screen, so it is taken before the tap.
                 TakeNotice();
                 UI().FindUI<CollectActivityRewardController>()->onClickCollect();
             },
             [](EventClaimLateAndCut&) { UI().FindUI<CollectActivityRewardController>()->Close(); },
             nullptr,
             [] { return ActivityManager::Instance().sectionClaims().completedInFlight(1); },
             [] { return ActivityManager::Instance().getActivityData(1)->collectRewardIndex == 1; },
             R"({"type":"S2CClaimCollectActivityReward","errorCode":0,"activityInfo":)"
             R"({"activityId":1,"activityType":1,"activityStatus":1,"endTime":-1,)"
             R"("collectCount":20,"collectMax":200,"activityRewardIndex":1},)" +
                 coins300 + "}",
             300},
            {"tournament section", kClaim, SectionRewardClaims::kTimeout,
             [](EventClaimLateAndCut& t) {
                 TournamentActivity& event = t.Event(Record(0, 150, 2));
                 event.showTournamentRewardPopup(nullptr, {1, 1, 0});
                 Advance(2);
             },
             [](EventClaimLateAndCut&) {
                 TakeNotice();
                 UI().FindUI<TournamentRewardController>()->onClickCollect();
             },
             [](EventClaimLateAndCut&) { UI().FindUI<TournamentRewardController>()->Close(); },
             [] {
                 // In this case the granted reward waits on the screen, and a second press of the
                 // same button finishes it.
                 Advance(3);
                 UI().FindUI<TournamentRewardController>()->onClickCollect();
             },
             [] { return ActivityManager::Instance().sectionClaims().inFlight(kId); },
             [tournament] { return tournament()->sectionIndex() == 1; },
             R"({"type":"S2CClaimActivityReward","errorCode":0,"activityInfo":)" +
                 RecordJson(1, 150, 2) + "," + coins300 + "}",
             300},
            {"tournament rank", kRankClaim, TournamentActivity::kRankClaimTimeout,
             [](EventClaimLateAndCut& t) {
                 ActivityData record = Record(6, 2000, 0);
                 // The claim status goes from 1 before the claim to 2 once it is booked, which is
                 // what `booked` checks below.
                 record.awardClaimStatus = 1;
                 t.Event(record).showFinalReward(nullptr);
                 // The ranking itself is refused with an error. The final reward screen must still
                 // allow the claim, which does not depend on the list.
                 ASSERT_TRUE(t.Reply(kRank, R"({"type":"S2CGetActivityRank","errorCode":5})"));
                 Step(0);
             },
             [](EventClaimLateAndCut&) {
                 TakeNotice();
                 UI().FindUI<TournamentFinalRewardController>()->onClickCollect();
             },
             [](EventClaimLateAndCut&) { UI().FindUI<TournamentFinalRewardController>()->Close(); },
             nullptr, [tournament] { return tournament()->rankClaimInFlight(); },
             [tournament] { return tournament()->getActivityData()->awardClaimStatus == 2; },
             R"({"type":"S2CClaimActivityRankReward","errorCode":0,)" + coins300 + "}", 300},
        };
    }
    // All runs share one test body, so the fixture is rebuilt by hand. Without this a reward
    // booked in one run would already count as claimed in the next. The first call undoes the
    // framework's own set-up, and the framework's last tear-down matches the last set-up here.
    void Reset() {
        TearDown();
        SetUp();
    }

    // Answered after its time-out: booked at once, once, without a presentation; the same
    // claim is not sent again meanwhile.
    void Late(const Case& c) {
        const int64_t before = Purse();
        c.claim(*this);
        ASSERT_EQ(Sent(c.route), 1u);
        // Kept now because the late answer has to carry the id of this first request.
        const uint32_t id = connector->Last(c.route)->id;
        Advance(c.timeoutSec + 0.5);
        // The time-out ends the wait but decides nothing: the claim is neither in flight nor
        // booked, since the server may still have granted it.
        EXPECT_FALSE(c.inFlight());
        EXPECT_FALSE(c.booked());
        c.claim(*this);
        EXPECT_EQ(Sent(c.route), 1u) << "not sent again while it may still be answered";
        ASSERT_TRUE(connector->AnswerKeeping(id, Obj(c.grant)));
        // The same reply a second time; the purse check below fails if it pays again.
        connector->AnswerKeeping(id, Obj(c.grant));
        EXPECT_TRUE(c.booked());
        EXPECT_EQ(Purse(), before + c.pays);
        EXPECT_EQ(RewardRuns(), 0u) << "no presentation over what the player does";
        // Leaves time for a payment that is put off, so a second one would show in the purse.
        Advance(10);
        EXPECT_EQ(Purse(), before + c.pays);
        EXPECT_EQ(Sent(c.route), 1u);
    }
    // Answered in time after the screen that asked went: booked all the same, once.
    void ScreenGone(const Case& c) {
        const int64_t before = Purse();
        c.claim(*this);
        // The screen goes while the request is still out, so the booking cannot depend on the
        // screen's own callback.
        c.closeScreen(*this);
        Advance(1);
        ASSERT_TRUE(Reply(c.route, c.grant));
        EXPECT_TRUE(c.booked());
        EXPECT_EQ(Purse(), before + c.pays);
        Advance(10);
        EXPECT_EQ(Purse(), before + c.pays);
    }
    // Cut with its connection: ends at once, and the claim goes again after the relogin.
    void Cut(const Case& c) {
        c.claim(*this);
        ASSERT_EQ(Sent(c.route), 1u);
        connector->RaiseState(NetWorkState::DISCONNECTED);
        Step(0);
        EXPECT_FALSE(c.inFlight()) << "ended with its connection, before any time-out";
        EXPECT_FALSE(c.booked());
        // From here `connector` is the new connection, so the count of 1 below is the repeated
        // claim alone, not the one that was cut.
        connector = &LoginGuest();
        // Read after the relogin, so whatever the login does to the balance is not taken for a
        // payment.
        const int64_t before = Purse();
        c.claim(*this);
        ASSERT_EQ(Sent(c.route), 1u) << "the same claim goes again on the new connection";
        ASSERT_TRUE(Reply(c.route, c.grant));
        EXPECT_TRUE(c.booked());
        // This answer comes in time, so it may be presented. The purse is compared only after the
        // presentation has been taken to its end.
        if (c.present)
            c.present();
        Advance(10);
        EXPECT_EQ(Purse(), before + c.pays) << "paid once";
    }
};

TEST_F(EventClaimLateAndCut, EveryClaimIsBookedOnceWhateverTheNetworkDoes) {
    enum class Path { Late, ScreenGone, Cut };
    const std::pair<const char*, Path> paths[] = {
        {"late", Path::Late}, {"screen gone", Path::ScreenGone}, {"cut", Path::Cut}};
    for (const Case& c : Cases())
        for (const auto& [name, path] : paths) {
            // The battle pass claims are made on the event directly and have no screen to close,
            // so the five claims give 13 runs, not 15.
            if (path == Path::ScreenGone && !c.closeScreen)
                continue;
            SCOPED_TRACE(std::string(c.name) + ", " + name);
            Reset();
            // Must follow Reset(), which would otherwise clear away the event just opened.
            c.open(*this);
            if (path == Path::Late)
                Late(c);
            else if (path == Path::ScreenGone)
                ScreenGone(c);
            else
                Cut(c);
        }
}

}  // namespace
}  // namespace tolvaro
