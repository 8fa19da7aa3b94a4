/*
 * Drives the check queues through a fake server and a stepped clock, and looks at which popups
 * open, in what order, and when each queue ends. A login run asks for the pending rewards, shows
 * them one by one, asks for the daily bonus and then calls the continuation given at its start.
 * The tests play the server by answering these requests well, late, twice or not at all. The other
 * queues are run the same way: after a raid, on a new island, after the tutorial and for a lack of
 * coins. CheckManager is a singleton, so runs started in one test share its state.
 */
#include "app/checks/CheckManager.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <string>
#include <vector>

#include "core/LocalStorage.h"
#include "core/TimeUtil.h"
#include "engine/Node.h"
#include "engine/SceneLoader.h"
#include "engine/ui/Input.h"
#include "events/ActivityManager.h"
#include "events/ActivityType.h"
#include "events/EventTestSupport.h"
#include "island/PlayerIslandManager.h"
#include "net/messages/StoreMessages.h"
#include "profile/HProfileManager.h"
#include "profile/ProfileTestSupport.h"
#include "rewards/QKBeginnerRewardController.h"
#include "rewards/QKCompensateController.h"
#include "rewards/QKSystemRewardController.h"
#include "rewards/QKWelcomeBackController.h"
#include "slot/SlotManager.h"
#include "slot/SlotTestSupport.h"
#include "social/QKLikeUsController.h"
#include "social/QKNewJoinController.h"
#include "social/QKRateusController.h"
#include "store/QKFirstChargeController.h"
#include "store/StoreManager.h"
#include "support/TutorialSupport.h"
#include "ui/EffectManager.h"
#include "ui/GuideUtil.h"
#include "ui/UIGuider.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

using Queue = CheckManager::Queue;

// A reward of the pending list as the server sends it.
std::string RewardJson(int64_t id, int reason, std::string data = "{}") {
    // The data argument is pasted in as it is, so it must itself be JSON text such as
    // {"title":"Sorry"}. A bare word would make the whole reply unparsable.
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
        // The count adds up over all the runs of a test and is not reset by a new run, so a second
        // finished run is expected to read 2.
        Checks().showAfterLoginPop([this] { ++loginEnds; });
    }
    bool ReplyRewards(const std::vector<std::string>& rewards) {
        std::string list;
        // The comma goes in only once the list has content, so no rewards give "rewards":[] and
        // two give one comma between them.
        for (const auto& r : rewards)
            list += (list.empty() ? "" : ",") + r;
        return Reply("logic.logicHandler.getRewards",
                     R"({"type":"S2CGetRewards","rewards":[)" + list + "]}");
    }
    bool ReplyDailyBonusClaimed() {
        // With the bonus already claimed the step has nothing to show, so the tests expect the
        // login queue to be over right after this reply.
        return Reply("logic.logicHandler.getDailyBonus",
                     R"({"type":"S2CGetDailyBonus","todayClaimed":1})");
    }
    // The reward popup on top, by class name, or "" when none is open.
    static std::string OpenPopup() {
        // The classes are looked up in a fixed order, the same as in TopPopup. The name and the
        // reward id that the order test joins therefore belong to one popup.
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
        // The id is copied before the tap, so the reply below can be built without touching the
        // popup again.
        const int64_t id = popup->reward->id;
        ASSERT_TRUE(popup->collectButton);
        popup->collectButton->onClick.Invoke();
        // The reply names just the tapped reward and grants 100 of item type 0, which the order
        // test finds as 100 coins for each popup.
        ASSERT_TRUE(Reply("logic.logicHandler.claimRewards",
                          R"({"type":"S2CClaimRewards","rewardIds":[)" + std::to_string(id) +
                              R"(],"itemsList":[[{"itemType":0,"itemCount":100}]]})"));
        // Leaves time for the collect effects and the closing, so a caller can look for the next
        // popup right away.
        Advance(5);
    }

    int loginEnds = 0;
};

TEST_F(CheckManagerTest, WithNothingPendingTheLoginQueueEndsOnce) {
    StartLogin();
    EXPECT_EQ(loginEnds, 0) << "the pending rewards are asked for first";
    // An empty list is an answer too: the reward steps have nothing to open and the queue goes on
    // to the daily bonus.
    ASSERT_TRUE(ReplyRewards({}));
    ASSERT_TRUE(ReplyDailyBonusClaimed());
    EXPECT_EQ(loginEnds, 1);
    EXPECT_FALSE(Checks().Running(Queue::Login));
    EXPECT_EQ(OpenPopup(), "");
    // A wait still running after its reply came would call the continuation a second time in these
    // seconds.
    Advance(10);
    EXPECT_EQ(loginEnds, 1) << "nothing left to time out";
}

TEST_F(CheckManagerTest, PendingRewardsOpenOneAfterAnotherInTheQueuesOrder) {
    StartLogin();
    // The server's order is not the order shown. Reason 10 stands fifth and opens first, while
    // reason 9 stands first and opens last. Reasons 9 and 10 share one popup class, so the ids
    // tell them apart.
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
    // The bound exceeds the nine entries sent, so a popup that keeps coming back fails the
    // comparison below and does not hang the test.
    for (int i = 0; i < 10 && !OpenPopup().empty(); ++i) {
        order.push_back(OpenPopup() + ":" + std::to_string(TopPopup()->reward->id));
        // The continuation must wait for the last popup, so it may not have run while one is open.
        EXPECT_EQ(loginEnds, 0);
        CollectTopPopup();
    }
    EXPECT_EQ(order, (std::vector<std::string>{"system:6", "compensate:5", "beginner:4",
                                               "welcomeBack:3", "system:7", "system:8"}));
    // Nine entries give six popups: the second 8 is dropped, and 9 and 10 are not opened. From the
    // starting 1000 coins that makes 1600.
    EXPECT_EQ(HProfileManager::Instance().Coins(), 1000 + 6 * 100) << "each credited once";
    ASSERT_TRUE(ReplyDailyBonusClaimed());
    EXPECT_EQ(loginEnds, 1);
}

TEST_F(CheckManagerTest, AFailedOrLateFetchLetsTheQueueGoOn) {
    StartLogin();
    // No reply is given, so the time-out alone has to move the queue; the extra 0.1 puts the clock
    // past it.
    Advance(CheckManager::kLoginRewardsTimeout + 0.1);
    // The flag is set after a time-out as well, although no list was received.
    EXPECT_TRUE(Checks().isGetRewardsForGuide);
    ASSERT_EQ(Sent("logic.logicHandler.getDailyBonus"), 1u) << "the queue went on";
    // An error reply ends the daily bonus step just as a good one does.
    ASSERT_TRUE(
        Reply("logic.logicHandler.getDailyBonus", R"({"type":"S2CGetDailyBonus","errorCode":5})"));
    EXPECT_EQ(loginEnds, 1);

    // A failed reply the same way, and a late reply after the time-out moves nothing.
    StartLogin();
    ASSERT_TRUE(
        Reply("logic.logicHandler.getRewards", R"({"type":"S2CGetRewards","errorCode":3})"));
    // The error reply has already moved the queue to the daily bonus, which gets no answer here.
    // That step's own wait must run out within 5.1 seconds for the count to reach 2.
    Advance(5.1);
    EXPECT_EQ(loginEnds, 2);
    // The result is not asserted, since only the unchanged count matters: a reply after the end
    // may not end the queue again.
    ReplyDailyBonusClaimed();
    EXPECT_EQ(loginEnds, 2);
}

TEST_F(CheckManagerTest, AStepThatCallsOnTwiceMovesTheQueueOnce) {
    // The pending rewards' step goes on at its time-out and again when the reply comes late.
    StartLogin();
    Advance(CheckManager::kLoginRewardsTimeout + 0.1);
    ASSERT_TRUE(ReplyRewards({}));
    // Both the time-out and the late reply have now called on. A queue that moved for each would
    // have skipped past a step or asked twice.
    ASSERT_EQ(Sent("logic.logicHandler.getDailyBonus"), 1u) << "the queue went on once";
    ASSERT_TRUE(ReplyDailyBonusClaimed());
    EXPECT_EQ(loginEnds, 1);

    // A popup left open by a run that was started again moves nothing when it closes.
    StartLogin();
    ASSERT_TRUE(ReplyRewards({RewardJson(5, 12, R"({"title":"Sorry","content":"We fixed it."})")}));
    ASSERT_EQ(OpenPopup(), "compensate");
    // Starts a third run while the second run's popup is still open. From here on the second run's
    // callbacks are stale.
    StartLogin();
    // The new run's fetch has no answer yet, so the popup found here can only be the one of the
    // run before.
    RewardClaimPopup* stale = TopPopup();
    stale->collectButton->onClick.Invoke();
    ASSERT_TRUE(Reply("logic.logicHandler.claimRewards",
                      R"({"type":"S2CClaimRewards","rewardIds":[5],)"
                      R"("itemsList":[[{"itemType":0,"itemCount":100}]]})"));
    // The popup's effects end well before the new run's fetch times out.
    Advance(CheckManager::kLoginRewardsTimeout - 0.5);
    ASSERT_EQ(OpenPopup(), "");
    // The single request is the first run's. The second run was replaced before it got this far,
    // and closing its popup must not push the third run on.
    EXPECT_EQ(Sent("logic.logicHandler.getDailyBonus"), 1u) << "the new run still waits";
    // One fetch for each StartLogin: a restart asks again and does not reuse the earlier list.
    EXPECT_EQ(Sent("logic.logicHandler.getRewards"), 3u);
    ASSERT_TRUE(ReplyRewards({}));
    ASSERT_TRUE(ReplyDailyBonusClaimed());
    // The first and third runs ended. The second was replaced, so its continuation is never
    // called.
    EXPECT_EQ(loginEnds, 2);
}

TEST_F(CheckManagerTest, ARandomBuildingEndsTheLoginChecksWithTheirEnd) {
    // Puts the item straight into the profile's bag, so the login checks find it without any
    // server reply.
    HProfileManager::Instance().ForTests().profile->bagItem =
        std::vector<Item>{Item(ItemType::RandomBuilding, 1, 0)};
    Node& islandNode = Node::Create("PlayerIsland");
    // The handle lets the test see below that the component is still alive before it reads the
    // flag.
    Handle<PlayerIslandManager> island(&islandNode.AddComponent<PlayerIslandManager>());
    // An event ticket held, which becomes its event at the end of the login checks.
    boost::json::object ticket = testing::EventConfig(40, 20, "ticket_40", 0, 60'000);
    ticket["activityItem"] = true;
    ActivityManager::Instance().init({}, {}, boost::json::object{{"40", ticket}}, false);
    // The item's 40 is the id of the event configured above; this match lets the ticket become
    // that event.
    Item boom(ItemType::ItemToActivity, 1, 40);
    boom.guid = 1;
    HProfileManager::Instance().addItemToActivity(boom);
    StartLogin();
    ASSERT_TRUE(ReplyRewards({}));
    ASSERT_TRUE(ReplyDailyBonusClaimed());
    // The random building cuts the queue short, yet the continuation still has to run once, or the
    // login would never finish.
    EXPECT_EQ(loginEnds, 1);
    EXPECT_NE(ActivityManager::Instance().getActivity(40), nullptr) << "the event items still join";
    EXPECT_FALSE(Checks().Running(Queue::Login)) << "the steps after it do not run";
    ASSERT_TRUE(island);
    EXPECT_TRUE(island->randomBuildingFlag) << "the island spins the wheel once it shows";
    // The island is taken down inside the test and a frame is run, so it does not reach the
    // fixture's teardown.
    Node::Destroy(islandNode);
    Step(0);
}

TEST_F(CheckManagerTest, FriendRewardsAreBoundedAndShownOneByOne) {
    // The ids run from 100 to 124 and the reasons alternate between 0 and 7. Both reasons open the
    // same popup class, so they share one limit.
    std::vector<std::string> rewards;
    for (int i = 0; i < 25; ++i)
        rewards.push_back(RewardJson(100 + i, i % 2 == 0 ? 0 : 7));
    StartLogin();
    ASSERT_TRUE(ReplyRewards(rewards));
    std::vector<int64_t> shown;
    // The loop would allow all 25, so a stop at ten is the queue's doing and not the test's.
    for (int i = 0; i < 25; ++i) {
        auto* joined = UIManager::Instance().FindUI<QKNewJoinController>();
        if (!joined)
            break;
        shown.push_back(joined->inviteReward->id);
        EXPECT_EQ(loginEnds, 0);
        // Closing is enough to bring the next one; no claim is answered here.
        joined->Close();
        Advance(5, 0.1);
    }
    // Checked with ASSERT because front and back on an empty vector are undefined. Ids 100 to 109
    // make ten, the first ones in the server's order.
    ASSERT_EQ(shown.size(), CheckManager::kMaxRepeats);
    EXPECT_EQ(shown.front(), 100);
    EXPECT_EQ(shown.back(), 109);
    ASSERT_TRUE(ReplyDailyBonusClaimed());
    EXPECT_EQ(loginEnds, 1);
}

TEST_F(CheckManagerTest, LikeUsAndRateUsNeverBothInOneRun) {
    int likes = 0;
    int rates = 0;
    int settled = 0;
    // The event marks the end of an after-raid run. The connection is scoped because the listener
    // holds a reference to a local counter.
    ScopedConnection end = EventManager::Instance().AddListener(EventManager::Keys::SlotItemAnimEnd,
                                                                [&](IEventParam*) { ++settled; });
    // The after-raid checks, with each like-us or rate-us popup counted and closed.
    auto afterRaid = [&] {
        Checks().showAfterRaidPop();
        UIManager& ui = UIManager::Instance();
        // Two rounds leave room for a second popup: if rate-us followed like-us in the same run,
        // the second round would find and count it.
        for (int i = 0; i < 2; ++i) {
            if (auto* like = ui.FindUI<QKLikeUsController>()) {
                ++likes;
                like->onClose();
            } else if (auto* rate = ui.FindUI<QKRateusController>()) {
                ++rates;
                rate->onClose();
            }
            Advance(5, 0.1);
        }
    };
    afterRaid();
    EXPECT_EQ(likes, 1);
    EXPECT_EQ(rates, 0);
    EXPECT_EQ(settled, 1);
    // The same day neither is due again: like-us showed today and keeps rate-us away.
    afterRaid();
    EXPECT_EQ(likes, 1);
    EXPECT_EQ(rates, 0);
    // Another day like-us may come back; rate-us still never joins it in this run.
    LocalStorage::SetInt(LocalStorage::Key::popLikeTime, 1, LocalStorage::Scope::Player);
    afterRaid();
    EXPECT_EQ(likes, 2);
    EXPECT_EQ(rates, 0);
    // Three runs, three events: the second run showed no popup and still had to report its end.
    EXPECT_EQ(settled, 3);
}

TEST_F(CheckManagerTest, AnIslandRushThatIsNotOpenDoesNotStopTheNewIslandQueue) {
    testing::OpenEvent(22, ActivityType::ISLAND_RUSH, "island_rush", {},
                       testing::EventRecord(22, ActivityType::ISLAND_RUSH, false));
    // With the auto-spin tip marked as shown, a popup counted below could not be that tip.
    LocalStorage::SetBool(LocalStorage::Key::showAutoSpin, true,
                          LocalStorage::Scope::Player);  // shown before
    Checks().showSwitchIslandPopup();
    EXPECT_EQ(UIManager::Instance().popUpCount(), 0) << "closed: nothing shown";
    // A step that waited for a popup it never opened would leave the queue running here.
    EXPECT_FALSE(Checks().Running(Queue::NewIsland));
}

TEST_F(CheckManagerTest, TheNewIslandQueueEndsWithTheBetGuideFromTheBetIsland) {
    // Tips not yet seen would open in the same queue and stand before the bet guide, so all four
    // are marked as seen.
    for (const auto& key : {LocalStorage::Key::showAutoSpin, LocalStorage::Key::showCardTip,
                            LocalStorage::Key::showMoreBet, LocalStorage::Key::showMoreShield})
        LocalStorage::SetBool(key, true,
                              LocalStorage::Scope::Player);  // the island's tips were shown before
    struct Case {
        int island;
        bool guided;
    };
    // Island 2 lies before the bet island and must end without a guide; island 3 must end with it.
    for (const Case c : {Case{2, false}, Case{3, true}}) {
        SCOPED_TRACE(c.island);
        StartPlayer(c.island);
        SlotManager& slot = testing::MakeSlot(c.island);
        // Every step done but the bet guide.
        std::vector<std::string> done = testing::AllGuideKeys();
        // Only this one guide is left open, so a mask that shows can only come from it.
        std::erase(done, "guide_ChangeBet");
        GuideUtil::InitFinishedGuides(done);
        ASSERT_FALSE(GuideUtil::IsGuideFinished(GuideStep::ChangeBet));
        Checks().showSwitchIslandPopup();
        Advance(1);
        EXPECT_FALSE(Checks().Running(Queue::NewIsland));
        // The hole of the mask stands over the bet button.
        GuideMaskController* mask = UIGuider::Instance().GetOrCreateMaskGuide();
        ASSERT_NE(mask, nullptr);
        EXPECT_EQ(mask->shown() != nullptr, c.guided);
        // The mask and the slot are cleared away so that the second case does not find what the
        // first one left.
        UIGuider::Instance().Hide();
        Node::Destroy(slot.node());
        Advance(1);
    }
}

TEST_F(CheckManagerTest, AfterTheTutorialTheRewardsAreFetchedOnceAndShown) {
    Checks().showAfterGuideReward();
    ASSERT_EQ(Sent("logic.logicHandler.getRewards"), 1u);
    ASSERT_TRUE(ReplyRewards({RewardJson(41, 4)}));
    EXPECT_EQ(OpenPopup(), "beginner");
    CollectTopPopup();
    EXPECT_EQ(OpenPopup(), "");
    // Collecting the only reward has to end the queue, with no further reply needed.
    EXPECT_FALSE(Checks().Running(Queue::AfterGuide));
    EXPECT_EQ(Sent("logic.logicHandler.getRewards"), 1u) << "fetched once, not again for bind";
}

// The like's reward shows when the server answers in time; told after the time-out, it waits for
// the next checks without a popup; a claim cut with the connection goes again once after the
// relogin and shows its reward once.
TEST_F(CheckManagerTest, ALikeUsClaimToldLateWaitsForTheChecksAndACutOneGoesAgainAfterTheRelogin) {
    constexpr const char* kLikeUs = "logic.socialHandler.likeUs";
    const std::string reply = R"({"type":"S2CLikeUs","rewards":[)" + RewardJson(61, 5) + "]}";
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "cut" : "late");
        // Each case needs a fresh player, so the fixture is restarted by hand. The calls stay
        // paired: the framework's own SetUp is undone here, and its TearDown undoes the last
        // SetUp.
        TearDown();
        SetUp();
        // Makes the manager before the event is raised; without it nobody would listen for
        // LikeUsEnd and no claim would be sent.
        Checks();
        EventManager::Instance().TriggerEvent(EventManager::Keys::LikeUsEnd);
        ASSERT_NE(connector->Last(kLikeUs), nullptr);
        const uint32_t id = connector->Last(kLikeUs)->id;
        if (!cut) {
            Advance(CheckManager::kRewardsTimeout + 0.5);
            // The same request is answered twice. The repeat may neither open a popup nor lose the
            // stored reward.
            connector->AnswerKeeping(id, Obj(reply));
            connector->AnswerKeeping(id, Obj(reply));
            Step(0);
            EXPECT_EQ(OpenPopup(), "");
            ASSERT_TRUE(Checks().likeUsReward);
            EXPECT_EQ(Checks().likeUsReward->id, 61);
            continue;
        }
        connector->RaiseState(NetWorkState::DISCONNECTED);
        Step(0);
        // The drop makes the client open a new connection, so the old connector is of no use from
        // here on.
        testing::FakeNetConnection& again = network.Last();
        again.BringUp();
        again.Answer(again.Last("connector.entryHandler.login")->id,
                     Obj(R"({"type":"S2CLogin","reconnect":1,"serverTime":5,
            "profile":{"_id":"p1","island":{"id":2,"name":"isle2"}}})"));
        Step(0.1);
        // The claim must go out again on the new connection, and only the relogin's reply above
        // allows that.
        ASSERT_NE(again.Last(kLikeUs), nullptr);
        again.Answer(again.Last(kLikeUs)->id, Obj(reply));
        Advance(1);
        EXPECT_EQ(OpenPopup(), "system");
        // One instance shows that the claim, though sent twice, gave its reward once.
        EXPECT_EQ(UIManager::Instance().InstanceCount<QKSystemRewardController>(), 1);
    }
}

TEST_F(CheckManagerTest, LackOfCoinsSetsTheOrderContextAndClearsItAtTheEnd) {
    // A catalogue with a first-purchase offer for the player, who never paid.
    auto catalogue = QKS2CGetStore::Create();
    catalogue->Parse(json::value(Obj(R"({"type":"S2CGetStore","specialStore":{"subStoreType":3,
        "special":[{"id":"o.first","price":199,"priceText":"$1.99","discountPercent":100,
                    "items":[{"itemType":0,"itemCount":500000},
                             {"itemType":2,"itemCount":1234}]}]}})")));
    StoreManager& store = StoreManager::Instance();
    store.onGetStoreResponse(*catalogue);
    Checks().showLackCoinTips(5000, "build", 3, 2);
    EXPECT_EQ(Checks().buildPrice, 5000);
    auto* offer = UIManager::Instance().FindUI<QKFirstChargeController>();
    ASSERT_NE(offer, nullptr);
    // The context has to be in place while the offer is open, since an order made from it belongs
    // to this moment.
    EXPECT_EQ(store.orderContext("order_scene"), "build");
    EXPECT_EQ(store.orderContext("order_param"), "232");
    EXPECT_FALSE(Checks().needPopShop) << "the first-purchase offer took the shop's place";
    offer->Close();
    Advance(5, 0.1);
    EXPECT_FALSE(Checks().Running(Queue::LackCoin));
    // Without the clearing, a later order from elsewhere would still be marked with "build".
    EXPECT_EQ(store.orderContext("order_scene"), "") << "cleared at the end";
    EXPECT_EQ(store.orderContext("order_param"), "");
}

}  // namespace
}  // namespace tolvaro
