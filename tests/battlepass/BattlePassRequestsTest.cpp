/*
 * Checks the battle pass's four server requests by answering them by hand: claiming a stage
 * reward, emptying the bonus bank, renewing the quests and asking about the event's end. A test
 * opens a pass from a hand-made record, calls the pass or its popup, counts the requests with
 * Sent, then feeds in a JSON answer with Reply or lets Advance run the clock past the time-out.
 * The order of these steps matters, since Reply succeeds while a request is waiting and fails once
 * it has been answered.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "app/EventGameWiring.h"
#include "battlepass/BattlePassActivity.h"
#include "battlepass/BattlePassBonusClaimController.h"
#include "battlepass/BattlePassTestSupport.h"
#include "core/EventManager.h"
#include "events/ActivityParams.h"
#include "support/HeldAnalytics.h"
#include "ui/NoticeController.h"

namespace tolvaro {
namespace {

using testing::OpenPass;
using testing::PassRecord;

// Sent, Reply and connector->Last look requests up by these names, so they must match what the
// pass sends; a wrong one would read as nothing sent.
constexpr const char* kClaim = "logic.activityHandler.claimPassReward";
constexpr const char* kBank = "logic.activityHandler.claimPassBonusBank";
constexpr const char* kRenew = "logic.activityHandler.refreshPassQuests";
constexpr const char* kEnd = "logic.activityHandler.queryActivityInfo";

class BattlePassRequestsTest : public testing::PassTest {
  protected:
    // Server time in milliseconds, the scale of a record's refreshTime and endTime: a refreshTime
    // of Now() + 2000 has fallen due after Advance(3).
    static int64_t Now() { return LoginManager::Instance().getServerTime(); }
};

TEST_F(BattlePassRequestsTest, APremiumClaimMarksTheStageAndPaysOnce) {
    // 12 badges reach the thresholds 0 and 10 but not 30, so the rewards at index 0 and 1 are open
    // to claim; the second argument makes the player an owner of the pass.
    BattlePassActivity& pass = OpenPass(PassRecord(12, 1));
    std::vector<BattlePassActivity::ClaimOutcome> outcomes;
    auto record = [&](const BattlePassActivity::ClaimOutcome& o) { outcomes.push_back(o); };
    ASSERT_TRUE(pass.claimReward(1, 1, record));
    EXPECT_FALSE(pass.claimReward(0, 0, record)) << "one claim at a time";
    EXPECT_EQ(Sent(kClaim), 1u);
    const auto* sent = connector->Last(kClaim);
    EXPECT_EQ(sent->body.at("rewardIndex").as_int64(), 1);
    EXPECT_EQ(sent->body.at("passActive").as_int64(), 1);
    ASSERT_TRUE(Reply(kClaim, R"({"type":"S2CClaimPassReward","errorCode":0,"rewardIndex":1,
        "passActive":1,"items":[{"itemType":0,"itemCount":200}],"coins":999999})"));
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_TRUE(outcomes[0].success);
    EXPECT_TRUE(pass.isClaimedReward(1, true));
    EXPECT_FALSE(pass.isClaimedReward(1, false));
    EXPECT_FALSE(pass.claimInFlight());
    Advance(6);
    // The reward is 200 coins, so 1200 means 1000 before the claim.
    EXPECT_EQ(HProfileManager::Instance().Coins(), 1200) << "the items, not the reply's coins";
    EXPECT_FALSE(Reply(kClaim, R"({"type":"S2CClaimPassReward","errorCode":0})"))
        << "a second answer finds nothing waiting";
}

// Takes one reward through both ways a claim can fail. A time-out reports -200 but keeps the claim
// reserved, while an error reply ends it with the server's own code; each adds one outcome to the
// list.
TEST_F(BattlePassRequestsTest, AClaimEndsOnceOnTimeOutAndOnError) {
    BattlePassActivity& pass = OpenPass(PassRecord(12));
    std::vector<BattlePassActivity::ClaimOutcome> outcomes;
    auto record = [&](const BattlePassActivity::ClaimOutcome& o) { outcomes.push_back(o); };
    ASSERT_TRUE(pass.claimReward(0, 0, record));
    Advance(BattlePassActivity::kRequestTimeout + 0.5);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_TRUE(outcomes[0].timedOut);
    EXPECT_EQ(outcomes[0].errorCode, -200);
    EXPECT_TRUE(pass.claimAwaitingReply(0, 0));
    EXPECT_FALSE(pass.claimReward(0, 0, record)) << "the timed-out claim may still be answered";
    EXPECT_EQ(Sent(kClaim), 1u);
    Advance(61);
    EXPECT_FALSE(pass.claimAwaitingReply(0, 0)) << "past its window the claim may go again";
    ASSERT_TRUE(pass.claimReward(0, 0, record));
    ASSERT_TRUE(Reply(kClaim, R"({"type":"S2CClaimPassReward","errorCode":17})"));
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_FALSE(outcomes[1].success);
    EXPECT_EQ(outcomes[1].errorCode, 17);
    EXPECT_FALSE(pass.isClaimedReward(0, false));
    // Runs past the second claim's time-out as well: a timer still alive after the error reply
    // would show up as a third outcome.
    Advance(BattlePassActivity::kRequestTimeout + 1);
    EXPECT_EQ(outcomes.size(), 2u);
}

TEST_F(BattlePassRequestsTest, APaidBankIsEmptiedAndNotOfferedAgain) {
    // The 100 spins agree with the 80 badges: 50 of them lie past the last threshold, 30, and make
    // two whole units of 20 at 50 spins each. The event is closed, and its bank can still be
    // collected.
    ActivityData closed = PassRecord(80, 1, false);
    closed.bonusBankSpins = 100;
    BattlePassActivity& pass = OpenPass(closed);
    ASSERT_TRUE(pass.canCollectBonusSpin());
    int presented = 0;
    bool success = false;
    // The first callback gets the server's outcome and the second belongs to the presentation, so
    // success is checked right after the reply but presented after some seconds.
    ASSERT_TRUE(
        pass.claimBonusBank([&](const BattlePassActivity::ClaimOutcome& o) { success = o.success; },
                            [&] { ++presented; }));
    EXPECT_EQ(connector->Last(kBank)->body.at("activityId").as_int64(), 23);
    ASSERT_TRUE(Reply(kBank, R"({"type":"S2CClaimPassBonusBank","errorCode":0,
        "items":[{"itemType":2,"itemCount":100}]})"));
    EXPECT_TRUE(success);
    EXPECT_EQ(pass.getBonusBankSpins(), 0);
    EXPECT_FALSE(pass.canCollectBonusSpin());
    EXPECT_EQ(BattlePassActivity::getSafeBoxRewardActivity(), nullptr);
    Advance(6);
    EXPECT_EQ(presented, 1);
}

TEST_F(BattlePassRequestsTest, TheRenewalIsRetriedAfterErrorsButNotForEver) {
    ActivityData record = PassRecord(0);
    // A refresh time already in the past makes the renewal due at the first check.
    record.refreshTime = Now() - 1000;
    BattlePassActivity& pass = OpenPass(record);
    pass.checkActivityTaskUpdate();
    pass.checkActivityTaskUpdate();
    EXPECT_EQ(Sent(kRenew), 1u) << "one renewal in flight";
    ASSERT_TRUE(Reply(kRenew, R"({"type":"S2CRefreshPassQuests","errorCode":3})"));
    pass.checkActivityTaskUpdate();
    EXPECT_EQ(Sent(kRenew), 1u) << "the back-off waits";
    // One check a second for two minutes, with each request refused, gives the pauses between
    // tries time to pass. The time stays due throughout, so it is the limit on attempts that stops
    // the requests.
    for (int second = 0; second < 120; ++second) {
        Advance(1);
        pass.checkActivityTaskUpdate();
        if (pass.taskUpdateInFlight()) {
            ASSERT_TRUE(Reply(kRenew, R"({"type":"S2CRefreshPassQuests","errorCode":3})"));
        }
    }
    EXPECT_EQ(Sent(kRenew), static_cast<size_t>(BattlePassActivity::kQueryAttempts))
        << "an error does not stop it at once, and a due time never renewed stops it at last";

    // A renewed time that falls due later starts its own count; a time-out is retried.
    ActivityData renewed = PassRecord(0);
    renewed.refreshTime = Now() + 2000;
    pass.updateActivityData(renewed);
    Advance(3);
    pass.checkActivityTaskUpdate();
    // Six is one more than kQueryAttempts: the new due time has cleared the used-up count, without
    // which this check would send nothing.
    EXPECT_EQ(Sent(kRenew), 6u);
    Advance(BattlePassActivity::kRequestTimeout + 0.5);
    Advance(1.1);
    pass.checkActivityTaskUpdate();
    EXPECT_EQ(Sent(kRenew), 7u);
    // This answer moves the refresh time a day ahead (86400000 ms), so the check five seconds
    // later finds nothing due and the count stays at 7.
    ASSERT_TRUE(Reply(kRenew, (R"({"type":"S2CRefreshPassQuests","errorCode":0,"activityInfo":
        {"activityId":23,"activityType":23,"activityStatus":1,"endTime":-1,"collectCount":4,
         "refreshTime":)" + std::to_string(Now() + 86400000) +
                               "}}")));
    EXPECT_EQ(pass.getTotalCollectCount(), 4) << "the renewed record reaches the event";
    Advance(5);
    pass.checkActivityTaskUpdate();
    EXPECT_EQ(Sent(kRenew), 7u);
}

TEST_F(BattlePassRequestsTest, TheEndQueryRetriesErrorsThenEndsTheEventAndOffersTheBank) {
    // The end of the event opens the bonus popup, so its bundle is written before any check can
    // lead there.
    testing::WriteShippedEventBundle("battle_pass");
    ActivityData record = PassRecord(80, 1);
    record.endTime = Now() - 1;
    record.bonusBankSpins = 100;
    // The end time lies in the past in both the config and the record, so the two agree that the
    // event is over at the first check.
    boost::json::object config = testing::PassConfig();
    config["endTime"] = Now() - 1;
    BattlePassActivity& pass = OpenPass(record, config);
    // Collecting the ids, rather than setting a flag, also catches a second end event or one for
    // another activity.
    std::vector<int32_t> ended;
    ScopedConnection end =
        EventManager::Instance().AddListener(EventManager::Keys::ActivityEnd, [&](IEventParam* p) {
            if (auto* id = dynamic_cast<ActivityIdParam*>(p))
                ended.push_back(id->activityId);
        });
    pass.checkActivityEnd();
    EXPECT_EQ(Sent(kEnd), 1u);
    ASSERT_TRUE(Reply(kEnd, R"({"type":"S2CQueryActivityInfo","errorCode":5})"));
    pass.checkActivityEnd();
    EXPECT_EQ(Sent(kEnd), 1u);
    Advance(1.1);
    pass.checkActivityEnd();
    EXPECT_EQ(Sent(kEnd), 2u) << "an error reply is asked again after a pause";
    // Status 0 with 100 spins left must do two things: raise the end event for id 23 and open the
    // popup that offers the bank.
    ASSERT_TRUE(Reply(kEnd, R"({"type":"S2CQueryActivityInfo","errorCode":0,"activityInfo":
        {"activityId":23,"activityType":23,"activityStatus":0,"endTime":1,"collectCount":80,
         "passActive":1,"bonusBankSpins":100}})"));
    EXPECT_EQ(ended, (std::vector<int32_t>{23}));
    EXPECT_NE(UIManager::Instance().FindUI<BattlePassBonusClaimController>(), nullptr);
    Advance(30);
    pass.checkActivityEnd();
    EXPECT_EQ(Sent(kEnd), 2u) << "an answered end query is the last";
}

TEST_F(BattlePassRequestsTest, TheLoginCheckPaysTheBankThenGoesOn) {
    testing::WriteShippedEventBundle("battle_pass");
    ActivityData closed = PassRecord(80, 1, false);
    closed.bonusBankSpins = 100;
    BattlePassActivity& pass = OpenPass(closed);
    int nexts = 0;
    // The callback carries the login sequence on. It must run once, and not before the popup is
    // done.
    pass.showSafeBoxReward([&] { ++nexts; });
    auto* popup = UIManager::Instance().FindUI<BattlePassBonusClaimController>();
    ASSERT_NE(popup, nullptr);
    // 100 spins in the bank, out of the configured cap of 120.
    EXPECT_EQ(popup->node().Find("ProgressLabel")->GetComponent<Text>()->text, "100/120");
    popup->onClaim();
    popup->onClaim();
    EXPECT_EQ(Sent(kBank), 1u);
    Advance(BattlePassActivity::kRequestTimeout + 0.5);
    auto* notice = UIManager::Instance().FindUI<NoticeController>();
    ASSERT_NE(notice, nullptr);
    notice->onClickYes();
    EXPECT_EQ(Sent(kBank), 1u) << "the timed-out claim may still be answered: not sent again";
    ASSERT_TRUE(Reply(kBank, R"({"type":"S2CClaimPassBonusBank","errorCode":0,
        "items":[{"itemType":2,"itemCount":100}]})"));
    EXPECT_EQ(pass.getBonusBankSpins(), 0) << "the late reply pays the bank";
    EXPECT_EQ(EffectManager::Instance().RunningRewardRuns(), 0u) << "without a presentation";
    EXPECT_EQ(nexts, 0);
    // The late reply has emptied the bank, but the popup is still open. This tap must close it and
    // run the callback, or the login would stay stuck here.
    popup->onClaim();
    Advance(8);
    EXPECT_EQ(UIManager::Instance().FindUI<BattlePassBonusClaimController>(), nullptr);
    EXPECT_EQ(nexts, 1);
    // Several taps, a time-out and a late reply must still add up to one report of the bank.
    size_t reports = 0;
    for (const std::string& e : testing::HeldAnalyticsNames())
        reports += e == "pass_bonus_bank";
    EXPECT_EQ(reports, 1u);
}

}  // namespace
}  // namespace tolvaro
