/*
 * Runs the login and after-raid check queues with live events in them. A test puts events into the
 * activity manager, starts a queue, answers the server requests the queue stops at, and then reads
 * the outcome from the popups shown, the count of finished queues or the scenes switched to. Two
 * rules run through it: a step holds its queue until its popup or animation reports its end, and a
 * second report of the same end must not move the queue again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/EventWiring.h"
#include "app/VoyageWiring.h"
#include "app/checks/CheckManager.h"
#include "cards/CardManager.h"
#include "core/EventManager.h"
#include "core/LogManager.h"
#include "core/SceneSwitcher.h"
#include "events/ActivityManager.h"
#include "events/ActivityParams.h"
#include "events/EventTestSupport.h"
#include "events/GoldenCardTradeActivity.h"
#include "profile/HProfileManager.h"
#include "profile/ProfileTestSupport.h"
#include "social/QKLikeUsController.h"
#include "social/SocialServices.h"
#include "store/StoreManager.h"
#include "ui/EffectManager.h"
#include "ui/QKRewardTipController.h"
#include "ui/UIManager.h"
#include "ui/UIUtil.h"

namespace tolvaro {
namespace {

using Queue = CheckManager::Queue;
using testing::EventConfig;
using testing::EventRecord;
constexpr const char* kFuture = "logic.activityHandler.getFutureOpenActivity";
constexpr const char* kJoin = "logic.activityHandler.joinActivity";

// An event whose reward stays due: the server has not yet answered its claim, so it keeps
// answering true. Its popup reports its end as many times as `ends` says, or keeps the
// callback to close later when `ends` is 0.
class RewardEvent : public ActivityBase {
  public:
    RewardEvent(int32_t id, int32_t type, std::vector<std::string>& shown) : _shown(shown) {
        _activityId = id;
        _activityType = type;
    }
    bool hasSectionReward() const override { return true; }
    void showRewardPopup(std::function<void(bool)> callback) override {
        _shown.push_back("reward " + std::to_string(_activityId));
        // The callback is moved away only when `ends` is 0, and then the loop below runs no
        // rounds, so an emptied callback is not called.
        if (ends == 0)
            held = std::move(callback);
        for (int i = 0; i < ends; ++i)
            callback(true);
    }
    void showFinalReward(std::function<void()> callback) override {
        _shown.push_back("final " + std::to_string(_activityId));
        // Reports its end twice every time, so a test that reaches a final reward also checks that
        // the queue counts it once.
        callback();
        callback();
    }

    // Read when the popup is shown, so a test may still change it after adding the event.
    int ends = 1;
    // Filled only when `ends` is 0; calling it is how a test closes the popup.
    std::function<void(bool)> held;

  private:
    // The fixture's list, shared by all its events so that it records the order across them. It
    // has to outlive the events.
    std::vector<std::string>& _shown;
};

// A logged-in player on island 2 whose check queues show the live events, with the event
// wiring of the client's composition.
class EventCheckStepsTest : public testing::PlayerTest {
  protected:
    void SetUp() override {
        PlayerTest::SetUp();
        StartPlayer(2);
        InstallEventWiring();
    }
    void TearDown() override {
        // These services and hooks are shared by the whole process, so they are emptied by hand
        // before the base tears down.
        EffectManager::services() = {};
        LogManager::services() = {};
        QKRewardTipController::SetItemToActivityTip(nullptr);
        UIUtil::SetActivityItemDesLookup(nullptr);
        socialServices().couponGift = nullptr;
        socialServices().applyCoupon = nullptr;
        GoldenCardTradeActivity::SetIntroduceOpener(nullptr);
        PlayerTest::TearDown();
    }
    static ActivityManager& Events() { return ActivityManager::Instance(); }
    // Puts the event straight into the map, without a server config. The map shares ownership, so
    // the reference is good as long as the event stays there.
    RewardEvent& AddRewardEvent(int32_t id, int32_t type) {
        auto event = std::make_shared<RewardEvent>(id, type, shown);
        Events().getActivityMap().put(id, event);
        return *event;
    }
    void StartLogin() {
        CheckManager::Instance().showAfterLoginPop([this] { ++loginEnds; });
    }
    // The order matters: the daily bonus is asked for only after the rewards are answered and the
    // events' popups have closed, so this fits only tests whose popups close by themselves.
    void PassLoginFetches() {
        ASSERT_TRUE(
            Reply("logic.logicHandler.getRewards", R"({"type":"S2CGetRewards","rewards":[]})"));
        ASSERT_TRUE(Reply("logic.logicHandler.getDailyBonus",
                          R"({"type":"S2CGetDailyBonus","todayClaimed":1})"));
    }

    std::vector<std::string> shown;
    int loginEnds = 0;
};

TEST_F(EventCheckStepsTest, TheLoginChecksShowEachDueRewardOnceAndTheFinalRewardThenGoOn) {
    // Added as 7, 5, 9, 4 with types 3, 1, 1, 3. Lowest type first and newest id first within a
    // type gives 9, 5, 7, 4, which neither the order of adding nor the ids alone would give.
    AddRewardEvent(7, 3);
    AddRewardEvent(5, 1);
    AddRewardEvent(9, 1).ends = 2;  // a popup that reports its end twice
    RewardEvent& cup = AddRewardEvent(4, 3);
    ActivityData record = EventRecord(4, 3);
    // Event 4 is the only one with such a record, and so the only one with a final reward to show.
    record.awardClaimStatus = 1;
    cup.setActivityData(record);

    StartLogin();
    EXPECT_EQ(Sent(kFuture), 1u) << "the events still to come are asked for as the checks start";
    PassLoginFetches();
    EXPECT_EQ(shown,
              (std::vector<std::string>{"reward 9", "reward 5", "reward 7", "reward 4", "final 4"}))
        << "by type, then the newest id first; rewards that stay due show once";
    // Event 9's popup and event 4's final reward both reported twice, yet the queue ended once.
    EXPECT_EQ(loginEnds, 1);
    EXPECT_FALSE(CheckManager::Instance().Running(Queue::Login));
}

TEST_F(EventCheckStepsTest, AnOpenRewardPopupHoldsTheLoginChecksUntilItCloses) {
    RewardEvent& event = AddRewardEvent(5, 1);
    event.ends = 0;
    StartLogin();
    // Answered alone, not through PassLoginFetches: with the popup still open there is no daily
    // bonus request to answer yet.
    ASSERT_TRUE(Reply("logic.logicHandler.getRewards", R"({"type":"S2CGetRewards","rewards":[]})"));
    ASSERT_EQ(shown, (std::vector<std::string>{"reward 5"}));
    EXPECT_EQ(Sent("logic.logicHandler.getDailyBonus"), 0u) << "the next check waits";
    ASSERT_TRUE(event.held);
    // Closed twice on purpose. If the second call moved the queue as well, the bonus would be
    // asked for twice or the queue would end twice; the counts below rule out both.
    event.held(true);
    event.held(true);
    ASSERT_TRUE(Reply("logic.logicHandler.getDailyBonus",
                      R"({"type":"S2CGetDailyBonus","todayClaimed":1})"));
    EXPECT_EQ(Sent("logic.logicHandler.getDailyBonus"), 1u);
    EXPECT_EQ(loginEnds, 1);
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(EventCheckStepsTest, AGainShowsThroughItsScreenAndOneWithoutAScreenDoesNotHoldTheQueue) {
    // Both events get the same type and the same gain of 3, so the listener below is the only
    // difference between them.
    for (int32_t id : {5, 6}) {
        Events().createOneActivity(EventConfig(id, 12, "boom"));
        Events().getActivity(id)->setActivityData(EventRecord(id, 12));
        Events().getActivity(id)->reloginSetChangeValue(3);
    }
    // Event 6 has a screen that animates its gain; event 5 has none.
    std::function<void()> animating;
    // Plays event 6's screen: it clears the gain and keeps onAnimFinish for later. For event 5 it
    // returns without touching anything, so the queue itself has to clear that gain and go on.
    testing::TestConnections() += EventManager::Instance().AddListener(
        EventManager::Keys::ActivityValueChanged, [&](IEventParam* p) {
            auto* param = dynamic_cast<ActivityParam*>(p);
            if (param->activity->getActivityId() != 6)
                return;
            param->activity->clearChangedValue();
            animating = param->onAnimFinish;
        });
    // SlotItemAnimEnd marks the end of the after-raid checks here, so `settled` stays 0 while any
    // step still holds them.
    int settled = 0;
    testing::TestConnections() += EventManager::Instance().AddListener(
        EventManager::Keys::SlotItemAnimEnd, [&](IEventParam*) { ++settled; });

    CheckManager::Instance().showAfterRaidPop();
    ASSERT_TRUE(animating);
    EXPECT_EQ(settled, 0) << "the after-raid checks wait for the gain's animation";
    animating();
    // A repeated end of the animation must not release the queue a second time; `settled` is still
    // 1 at the end.
    animating();
    EXPECT_EQ(Events().getActivity(5)->getChangedValue(), 0) << "counted as shown";
    // The gains done, the checks go on to like-us, whose popup the player closes.
    auto* likeUs = UIManager::Instance().FindUI<QKLikeUsController>();
    ASSERT_NE(likeUs, nullptr);
    likeUs->onClose();
    Advance(5, 0.1);
    EXPECT_EQ(settled, 1);
    EXPECT_FALSE(CheckManager::Instance().Running(Queue::AfterRaid));
}

// Records the scene switches asked of it.
class RecordingSwitcher : public SceneSwitcher {
  public:
    // Keeps only the kind of scene and drops the arguments; nothing is loaded, so the player stays
    // where the test put them.
    void SwitchTo(SceneType sceneType, const Args&) override { switched.push_back(sceneType); }
    void SwitchBack() override {}
    IScene* GetCurrScene() const override { return nullptr; }
    IScene* GetPrevScene() const override { return nullptr; }
    std::string getShowSceneName() const override { return "slot"; }
    std::vector<SceneType> switched;
};

TEST_F(EventCheckStepsTest, HeldTicketsJoinAtTheEndOfTheLoginChecksAndAVoyageTicketSetsSail) {
    // The voyage's own entry takes the player there.
    InstallVoyageWiring();
    // It is not handed to anything here, so being constructed is what lets the voyage wiring find
    // it. It has to exist before the login checks run and live until they end.
    RecordingSwitcher scenes;
    boost::json::object tickets;
    // Two tickets that differ in type: 40 is of type 20 and joins without leaving the scene, 41 is
    // of type 18 and leads to the voyage.
    for (auto [id, type] : {std::pair{40, 20}, std::pair{41, 18}}) {
        boost::json::object c = EventConfig(id, type, "ticket_" + std::to_string(id), 0, 60'000);
        c["activityItem"] = true;
        tickets[std::to_string(id)] = c;
        testing::WriteEventBundle("ticket_" + std::to_string(id));
    }
    Events().init({}, {}, tickets, false);
    // The last argument is the id of the event the ticket opens. Each ticket gets a guid of its
    // own, which keeps the two items apart.
    Item boom(ItemType::ItemToActivity, 1, 40);
    boom.guid = 1;
    HProfileManager::Instance().addItemToActivity(boom);

    StartLogin();
    PassLoginFetches();
    EXPECT_EQ(loginEnds, 1);
    ASSERT_NE(Events().getActivity(40), nullptr) << "the ticket became its event";
    EXPECT_EQ(Sent(kJoin), 1u);
    EXPECT_TRUE(scenes.switched.empty()) << "no voyage ticket, no voyage";

    Item voyage(ItemType::ItemToActivity, 1, 41);
    voyage.guid = 2;
    HProfileManager::Instance().addItemToActivity(voyage);
    // The same queue runs a second time with only the new ticket to use. The single entry in
    // `switched` shows that the voyage was entered once and that ticket 40 caused no switch in
    // either run.
    StartLogin();
    PassLoginFetches();
    EXPECT_EQ(loginEnds, 2);
    EXPECT_EQ(scenes.switched, (std::vector<SceneType>{SceneType::Voyage}));
}

}  // namespace
}  // namespace tolvaro
