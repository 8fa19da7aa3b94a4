/*
 * Runs the queues of checks that follow a login, a raid, the tutorial, a new island or a lack of
 * coins, and checks which steps run, in what order and how a queue ends. The cases answer the
 * network requests with JSON texts and replace steps through the checkSteps() hooks. A hooked step
 * receives a continuation, and the queue stands still until it is called. The login queue first
 * waits for the pending rewards, then works through popups and steps, asks for the daily bonus and
 * calls back at its end.
 */
#include "profile/checks/CheckManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/LocalStorage.h"
#include "core/TimeUtil.h"
#include "engine/Node.h"
#include "engine/SceneLoader.h"
#include "engine/ui/Input.h"
#include "island/PlayerIslandManager.h"
#include "profile/HProfileManager.h"
#include "profile/ProfileTestSupport.h"
#include "profile/checks/CheckSteps.h"
#include "profile/popups/QKBeginnerRewardController.h"
#include "profile/popups/QKCompensateController.h"
#include "profile/popups/QKSystemRewardController.h"
#include "profile/popups/QKWelcomeBackController.h"
#include "ui/EffectManager.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

using Queue = CheckManager::Queue;

// A reward of the pending list as the server sends it.
std::string RewardJson(int64_t id, int reason, std::string data = "{}") {
    // The data text is pasted in as it stands, so it must itself be JSON, such as an object with
    // title and content, and not a bare string. The one item is 100 of item type 0, which the
    // profile counts as coins.
    return R"({"id":)" + std::to_string(id) + R"(,"reason":)" + std::to_string(reason) +
           R"(,"items":[{"itemType":0,"itemCount":100}],"data":)" + data + "}";
}

class CheckManagerTest : public testing::PlayerTest {
  protected:
    void SetUp() override {
        PlayerTest::SetUp();
        StartPlayer(2);
    }

    static CheckManager& Checks() { return CheckManager::Instance(); }
    void StartLogin() {
        // The callback adds to a counter of the fixture, so a queue that ended twice would show as
        // 2. A second call starts the queue again from its first request.
        Checks().showAfterLoginPop([this] { ++loginEnds; });
    }
    bool ReplyRewards(const std::vector<std::string>& rewards) {
        std::string list;
        for (const auto& r : rewards)
            list += (list.empty() ? "" : ",") + r;
        return Reply("logic.logicHandler.getRewards",
                     R"({"type":"S2CGetRewards","rewards":[)" + list + "]}");
    }
    // With today's bonus already claimed the step opens nothing, so this reply lets the login
    // queue reach its end.
    bool ReplyDailyBonusClaimed() {
        return Reply("logic.logicHandler.getDailyBonus",
                     R"({"type":"S2CGetDailyBonus","todayClaimed":1})");
    }
    // The reward popup on top, by class name, or "" when none is open.
    static std::string OpenPopup() {
        // The types are asked for in the same order as in TopPopup(), so the name and the popup
        // belong together even if two were open.
        UIManager& ui = UIManager::Instance();
        if (ui.FindUI<QKSystemRewardController>())
            return "system";
        if (ui.FindUI<QKCompensateController>())
            return "compensate";
        if (ui.FindUI<QKBeginnerRewardController>())
            return "beginner";
        if (ui.FindUI<QKWelcomeBackController>())
            return "welcomeBack";
        return "";
    }
    static RewardClaimPopup* TopPopup() {
        UIManager& ui = UIManager::Instance();
        if (auto* p = ui.FindUI<QKSystemRewardController>())
            return p;
        if (auto* p = ui.FindUI<QKCompensateController>())
            return p;
        if (auto* p = ui.FindUI<QKBeginnerRewardController>())
            return p;
        return ui.FindUI<QKWelcomeBackController>();
    }
    // Taps collect on the open popup and lets the server grant what it was asked for.
    void CollectTopPopup() {
        RewardClaimPopup* popup = TopPopup();
        ASSERT_NE(popup, nullptr);
        // The id is read before the tap because the popup may be gone once the claim is answered.
        // The reply names the same id, and the time after it lets this popup leave and the next
        // one open.
        const int64_t id = popup->reward->id;
        ASSERT_TRUE(popup->collectButton);
        popup->collectButton->onClick.Invoke();
        ASSERT_TRUE(Reply("logic.logicHandler.claimRewards",
                          R"({"type":"S2CClaimRewards","rewardIds":[)" + std::to_string(id) +
                              R"(],"itemsList":[[{"itemType":0,"itemCount":100}]]})"));
        Advance(5);
    }

    int loginEnds = 0;
};

TEST_F(CheckManagerTest, WithNothingPendingTheLoginQueueEndsOnce) {
    StartLogin();
    EXPECT_EQ(loginEnds, 0) << "the pending rewards are asked for first";
    ASSERT_TRUE(ReplyRewards({}));
    ASSERT_TRUE(ReplyDailyBonusClaimed());
    EXPECT_EQ(loginEnds, 1);
    EXPECT_FALSE(Checks().Running(Queue::Login));
    EXPECT_EQ(OpenPopup(), "");
    // A time limit still armed from one of the requests would end the queue a second time here.
    Advance(10);
    EXPECT_EQ(loginEnds, 1) << "nothing left to time out";
}

TEST_F(CheckManagerTest, PendingRewardsOpenOneAfterAnotherInTheQueuesOrder) {
    StartLogin();
    // The server's order does not count across reasons: 10 is shown first, then 12, 4, 3 and 9.
    // Two rewards of the same reason keep their order in the list, 7 before 8, and the doubled 8
    // opens once.
    ASSERT_TRUE(ReplyRewards({
        RewardJson(7, 9),                                                    // system
        RewardJson(3, 3),                                                    // welcome back
        RewardJson(4, 4),                                                    // beginner
        RewardJson(5, 12, R"({"title":"Sorry","content":"We fixed it."})"),  // compensation
        RewardJson(6, 10),                                                   // update
        RewardJson(8, 9),                                                    // system
        RewardJson(8, 9),  // the same one listed twice
        RewardJson(9, 2),  // reasons 2 and 11 are not shown here
        RewardJson(10, 11),
    }));
    std::vector<std::string> order;
    // The bound of ten stops the loop if a popup cannot be collected and stays open, since a
    // failed assertion inside CollectTopPopup() returns from that helper alone.
    for (int i = 0; i < 10 && !OpenPopup().empty(); ++i) {
        order.push_back(OpenPopup() + ":" + std::to_string(TopPopup()->reward->id));
        EXPECT_EQ(loginEnds, 0);
        CollectTopPopup();
    }
    EXPECT_EQ(order, (std::vector<std::string>{"system:6", "compensate:5", "beginner:4",
                                               "welcomeBack:3", "system:7", "system:8"}));
    // Six popups of 100 coins on top of the 1000 the player starts with make 1600; crediting
    // reward 8 twice would give 1700.
    EXPECT_EQ(HProfileManager::Instance().Coins(), 1000 + 6 * 100) << "each credited once";
    ASSERT_TRUE(ReplyDailyBonusClaimed());
    EXPECT_EQ(loginEnds, 1);
}

TEST_F(CheckManagerTest, AFailedOrLateFetchLetsTheQueueGoOn) {
    StartLogin();
    // No reply is given, so the time limit has to move the queue; the extra 0.1 steps past it.
    Advance(CheckManager::kLoginRewardsTimeout + 0.1);
    EXPECT_TRUE(Checks().isGetRewardsForGuide);
    ASSERT_EQ(Sent("logic.logicHandler.getDailyBonus"), 1u) << "the queue went on";
    ASSERT_TRUE(
        Reply("logic.logicHandler.getDailyBonus", R"({"type":"S2CGetDailyBonus","errorCode":5})"));
    EXPECT_EQ(loginEnds, 1);

    // A failed reply the same way, and a late reply after the time-out moves nothing.
    StartLogin();
    ASSERT_TRUE(
        Reply("logic.logicHandler.getRewards", R"({"type":"S2CGetRewards","errorCode":3})"));
    // The daily bonus is left unanswered in this second run, so time alone has to carry it to the
    // end. The reply that follows comes too late and must not count a third end.
    Advance(5.1);
    EXPECT_EQ(loginEnds, 2);
    ReplyDailyBonusClaimed();
    EXPECT_EQ(loginEnds, 2);
}

TEST_F(CheckManagerTest, AStepThatCallsOnTwiceMovesTheQueueOnce) {
    std::vector<std::string> steps;
    // The second call comes when the queue already stands at the tournament step. If it counted,
    // the battle pass step would run while the tournament is still held.
    checkSteps().eventRewards = [&](CheckSteps::Action next) {
        steps.push_back("events");
        next();
        next();
    };
    // Keeping the continuation instead of calling it holds the queue at the tournament step until
    // the case lets it go on.
    CheckSteps::Action heldTournament;
    checkSteps().tournamentFinalReward = [&](CheckSteps::Action next) {
        steps.push_back("tournament");
        heldTournament = next;
    };
    checkSteps().battlePassSafeBox = [&](CheckSteps::Action next) {
        steps.push_back("battlePass");
        next();
    };
    StartLogin();
    ASSERT_TRUE(ReplyRewards({}));
    EXPECT_EQ(steps, (std::vector<std::string>{"events", "tournament"}));
    heldTournament();
    heldTournament();
    EXPECT_EQ(steps, (std::vector<std::string>{"events", "tournament", "battlePass"}));
    ASSERT_TRUE(ReplyDailyBonusClaimed());
    EXPECT_EQ(loginEnds, 1);

    // A continuation from a run that was started again does nothing.
    StartLogin();
    ASSERT_TRUE(ReplyRewards({}));
    // A copy is kept because a later run that reached this step would overwrite heldTournament. It
    // belongs to the second run, and the third is already waiting for its rewards when the copy is
    // called.
    CheckSteps::Action stale = heldTournament;
    StartLogin();
    stale();
    // One request for each of the three starts: the stale call adds neither a request nor an end.
    EXPECT_EQ(Sent("logic.logicHandler.getRewards"), 3u);
    EXPECT_EQ(loginEnds, 1);
}

TEST_F(CheckManagerTest, ARandomBuildingEndsTheLoginChecksWithTheirEnd) {
    // Written straight into the loaded profile, before the login checks look into the bag.
    HProfileManager::Instance().profile->bagItem =
        std::vector<Item>{Item(ItemType::RandomBuilding, 1, 0)};
    Node& islandNode = Node::Create("PlayerIsland");
    Handle<PlayerIslandManager> island(&islandNode.AddComponent<PlayerIslandManager>());
    int joined = 0;
    checkSteps().itemJoinActivity = [&] { ++joined; };
    bool voyage = false;
    // This step must not be reached. It still calls on, so a queue that wrongly came here could
    // continue and the case would fail on the flag instead of hanging.
    checkSteps().voyageArchive = [&](std::function<void(bool)> then) {
        voyage = true;
        then(false);
    };
    StartLogin();
    ASSERT_TRUE(ReplyRewards({}));
    ASSERT_TRUE(ReplyDailyBonusClaimed());
    EXPECT_EQ(loginEnds, 1);
    EXPECT_EQ(joined, 1) << "the event items still join";
    EXPECT_FALSE(voyage) << "the steps after it do not run";
    EXPECT_FALSE(Checks().Running(Queue::Login));
    ASSERT_TRUE(island);
    EXPECT_TRUE(island->randomBuildingFlag) << "the island spins the wheel once it shows";
    // The case made this node itself, so it takes it down again instead of leaving an island for
    // later cases.
    Node::Destroy(islandNode);
    Step(0);
}

TEST_F(CheckManagerTest, FriendRewardsAreBoundedAndShownOneByOne) {
    std::vector<int64_t> shown;
    checkSteps().newJoinReward = [&](const Reward& r, CheckSteps::Action next) {
        shown.push_back(r.id);
        next();
    };
    std::vector<std::string> rewards;
    // Ids run from 100 to 124 with reasons 0 and 7 in turn, and both reasons go to the same step.
    // With ten shown, the last is 100 + 9 = 109 and fifteen are left out of this run.
    for (int i = 0; i < 25; ++i)
        rewards.push_back(RewardJson(100 + i, i % 2 == 0 ? 0 : 7));
    StartLogin();
    ASSERT_TRUE(ReplyRewards(rewards));
    ASSERT_EQ(shown.size(), CheckManager::kMaxRepeats);
    EXPECT_EQ(shown.front(), 100);
    EXPECT_EQ(shown.back(), 109);
    ASSERT_TRUE(ReplyDailyBonusClaimed());
    EXPECT_EQ(loginEnds, 1);
}

TEST_F(CheckManagerTest, LikeUsAndRateUsNeverBothInOneRun) {
    int likes = 0;
    int rates = 0;
    // Both hooks call on at once, so a run is over when showAfterRaidPop() returns and the counts
    // can be read directly.
    checkSteps().likeUsPopup = [&](CheckSteps::Action next) {
        ++likes;
        next();
    };
    checkSteps().rateUsPopup = [&](CheckSteps::Action next) {
        ++rates;
        next();
    };
    int settled = 0;
    // The connection is declared after the counter and so is destroyed before it; the listener
    // cannot write to a counter that is gone.
    ScopedConnection end = EventManager::Instance().AddListener(EventManager::Keys::SlotItemAnimEnd,
                                                                [&](IEventParam*) { ++settled; });
    Checks().showAfterRaidPop();
    EXPECT_EQ(likes, 1);
    EXPECT_EQ(rates, 0);
    EXPECT_EQ(settled, 1);
    // The same day neither is due again: like-us showed today and keeps rate-us away.
    Checks().showAfterRaidPop();
    EXPECT_EQ(likes, 1);
    EXPECT_EQ(rates, 0);
    // Another day like-us may come back; rate-us still never joins it in this run.
    LocalStorage::SetInt(LocalStorage::Key::popLikeTime, 1, true);
    Checks().showAfterRaidPop();
    EXPECT_EQ(likes, 2);
    EXPECT_EQ(rates, 0);
    // The end is announced once a run, also in the second one where neither popup was due.
    EXPECT_EQ(settled, 3);
}

TEST_F(CheckManagerTest, AnIslandRushThatIsNotOpenDoesNotStopTheNewIslandQueue) {
    std::vector<std::string> steps;
    checkSteps().islandRush = [&](int32_t, CheckSteps::Action next) {
        steps.push_back("rush");
        next();  // closed: nothing shown
    };
    checkSteps().eventValueChanges = [&](CheckSteps::Action next) {
        steps.push_back("values");
        next();
    };
    LocalStorage::SetBool(LocalStorage::Key::showAutoSpin, true, true);  // shown before
    Checks().showSwitchIslandPopup();
    // The step after the rush having run shows that the queue did not take a closed rush for its
    // end.
    EXPECT_EQ(steps, (std::vector<std::string>{"rush", "values"}));
    EXPECT_FALSE(Checks().Running(Queue::NewIsland));
}

TEST_F(CheckManagerTest, AfterTheTutorialTheRewardsAreFetchedOnceAndShown) {
    Checks().showAfterGuideReward();
    ASSERT_EQ(Sent("logic.logicHandler.getRewards"), 1u);
    // Reason 4 opens the beginner popup, as it does in the login queue.
    ASSERT_TRUE(ReplyRewards({RewardJson(41, 4)}));
    EXPECT_EQ(OpenPopup(), "beginner");
    CollectTopPopup();
    EXPECT_EQ(OpenPopup(), "");
    EXPECT_FALSE(Checks().Running(Queue::AfterGuide));
    EXPECT_EQ(Sent("logic.logicHandler.getRewards"), 1u) << "fetched once, not again for bind";
}

TEST_F(CheckManagerTest, LackOfCoinsSetsTheOrderContextAndClearsItAtTheEnd) {
    std::vector<std::string> context;
    // Setting and clearing write to one list, so their order is checked along with the values.
    checkSteps().cacheOrderContext = [&](const std::string& k, const std::string& v) {
        context.push_back(k + "=" + v);
    };
    checkSteps().clearOrderContext = [&] { context.push_back("clear"); };
    // Returning true tells the queue that this offer was shown, so specialOffers is passed over.
    // The step calls on at once, so the queue is through when showLackCoinTips() returns and
    // "clear" is already in the list.
    checkSteps().firstPurchaseOffer = [](CheckSteps::Action next) {
        next();
        return true;
    };
    int offers = 0;
    checkSteps().specialOffers = [&](CheckSteps::Action next) {
        ++offers;
        next();
    };
    Checks().showLackCoinTips(5000, "build", 3, 2);
    EXPECT_EQ(context, (std::vector<std::string>{"order_scene=build", "order_param=232", "clear"}));
    EXPECT_EQ(Checks().buildPrice, 5000);
    EXPECT_EQ(offers, 0) << "the first-purchase offer took the shop's place";
}

}  // namespace
}  // namespace tolvaro
