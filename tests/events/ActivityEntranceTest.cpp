/*
 * Drives the icons of events through simulated time and a fake connection: countdown, end-of-event
 * queries, red dot, taps, loading bar and the update icon. A test registers an event with
 * ActivityManager, usually gives it a record, builds its icon under the column node and then
 * advances the clock, since icons change state as time passes. Server replies are written by hand
 * against the id of the recorded request. ActivityManager and UIManager are singletons shared by
 * the tests, so the fixture drops both after each test.
 */
#include "events/ActivityEntranceController.h"

#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "core/SceneLeaveGuard.h"
#include "engine/ui/Widgets.h"
#include "events/ActivityLoadingEntranceController.h"
#include "events/ActivityManager.h"
#include "events/EventTestSupport.h"
#include "events/UnknownActivityEntranceController.h"
#include "sdk/PlatformApps.h"
#include "support/NetTestSupport.h"
#include "ui/NoticeController.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

using testing::EventConfig;
using testing::EventRecord;
constexpr const char* kQuery = "logic.activityHandler.queryActivityInfo";

// Event icons of a logged-in player on island 1 (server time kNow), made under a column node
// as the HUD makes them.
class ActivityEntranceTest : public testing::NetTest {
  protected:
    // In milliseconds, which is why OpenEvent multiplies its seconds by 1000.
    static constexpr int64_t kNow = 1767225600000;

    void SetUp() override {
        NetTest::SetUp();
        connector = &LoginGuest();
        column = &Node::Create("Column");
    }
    void TearDown() override {
        UIManager::DestroySelf();
        ActivityManager::Release();
        NetTest::TearDown();
    }
    static ActivityManager& Events() { return ActivityManager::Instance(); }
    // Counts by route, so the requests of the login or of joins do not disturb the numbers.
    size_t Queries() const {
        size_t n = 0;
        for (const auto& r : connector->requests)
            n += r.route == kQuery;
        return n;
    }
    // The tests dereference the result directly, so a query must have been sent before this is
    // used.
    const testing::FakeNetConnection::Sent* LastQuery() const { return connector->Last(kQuery); }
    // An open event of type `type` ending `secondsLeft` from now, with its bundle.
    ActivityBase& OpenEvent(int32_t id, int32_t type, int64_t secondsLeft) {
        testing::WriteEventBundle("cards");
        // The object has to be registered before it can take its record. The record is what makes
        // it count as joined and open; the configuration alone does not.
        Events().createOneActivity(EventConfig(id, type, "cards", 0, kNow + secondsLeft * 1000));
        Events().getActivity(id)->setActivityData(EventRecord(id, type));
        return *Events().getActivity(id);
    }
    // Needs an icon that has a Time/Label child with a Text; neither lookup is checked.
    static std::string Countdown(Node& icon) {
        return icon.Find("Time/Label")->GetComponent<Text>()->text;
    }

    // Set in SetUp from objects made elsewhere; the fixture does not delete them.
    testing::FakeNetConnection* connector = nullptr;
    Node* column = nullptr;
};

TEST_F(ActivityEntranceTest, AnEndedEventIsAskedForOnceAndItsIconGoes) {
    Node* icon = OpenEvent(5, 12, 3).createEntrance(*column);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->parent(), column);
    EXPECT_EQ(Countdown(*icon), "00:00:03");
    std::vector<int32_t> ended;
    testing::TestConnections() += EventManager::Instance().AddListener(
        EventManager::Keys::ActivityEnd,
        [&](IEventParam* p) { ended.push_back(dynamic_cast<ActivityIdParam*>(p)->activityId); });
    // 0.95 s is left here. The label still reads one second, and no query may go out before the
    // end.
    Advance(2.05);
    EXPECT_EQ(Countdown(*icon), "00:00:01");
    EXPECT_EQ(Queries(), 0u);
    Advance(1);
    EXPECT_EQ(Countdown(*icon), "Finished");
    EXPECT_EQ(Queries(), 1u);
    Advance(3);
    EXPECT_EQ(Queries(), 1u) << "one query while it is out";
    // A successful reply without activityInfo means the server has no such event for this player.
    // ActivityEnd is raised while the reply is handled, so the list is filled without advancing
    // time.
    connector->Answer(LastQuery()->id, Obj(R"({"type":"S2CQueryActivityInfo","errorCode":0})"));
    EXPECT_EQ(ended, (std::vector<int32_t>{5}));
    EXPECT_FALSE(Events().getActivity(5)->isOpen()) << "no record: over for this player";
    // The icon hides when it next refreshes, not inside the reply, so time has to pass first.
    Advance(1);
    EXPECT_FALSE(icon->activeSelf());
    Advance(30);
    EXPECT_EQ(Queries(), 1u);
    EXPECT_EQ(ended.size(), 1u);
}

TEST_F(ActivityEntranceTest, AnAnswerThatLeavesTheEventOpenIsAskedAgainInBoundedRounds) {
    // With 0 seconds left the event is over as soon as its icon exists, so the first query goes
    // out almost at once.
    Node* icon = OpenEvent(5, 12, 0).createEntrance(*column);
    ASSERT_NE(icon, nullptr);
    Advance(0.05);
    ASSERT_EQ(Queries(), 1u);
    connector->Answer(LastQuery()->id, Obj(R"({"type":"S2CQueryActivityInfo","errorCode":500})"));
    Advance(2);
    ASSERT_EQ(Queries(), 2u) << "an error is not the last word";
    // This reply succeeds but still reports the event with status 1, so the icon stays and asks
    // again.
    connector->Answer(LastQuery()->id, Obj(R"({"type":"S2CQueryActivityInfo","errorCode":0,
        "activityInfo":{"activityId":5,"activityType":12,"activityStatus":1}})"));
    EXPECT_TRUE(icon->activeSelf());
    Advance(3);
    ASSERT_EQ(Queries(), 3u);
    Advance(60);  // the rest time out: 4 s, then 8 s after their time-outs
    EXPECT_EQ(Queries(), static_cast<size_t>(ActivityEntranceController::kEndQueries));
    EXPECT_EQ(Countdown(*icon), "Finished");
    // A round that gave up is followed by another after a pause; its answer closes the event.
    const auto round = static_cast<size_t>(ActivityEntranceController::kEndQueries);
    // The round is used up, and 20 s lie within the pause before the next one.
    Advance(20);
    EXPECT_EQ(Queries(), round);
    // Goes second by second and stops at the first new query, so that the query is still waiting
    // when it is answered below. The bound of twice the pause ends the loop if no query comes.
    for (int s = 0; s < 2 * ActivityEntranceController::kAskAgainSeconds && Queries() == round; ++s)
        Advance(1);
    ASSERT_EQ(Queries(), round + 1);
    connector->Answer(LastQuery()->id, Obj(R"({"type":"S2CQueryActivityInfo","errorCode":0})"));
    Advance(1);
    EXPECT_FALSE(icon->activeSelf());
}

TEST_F(ActivityEntranceTest, OnlyTheChosenEventOfAnExclusiveTypeShows) {
    testing::WriteEventBundle("cards");
    Events().createOneActivity(EventConfig(5, 20, "cards", 0, kNow + 60'000));
    json::object item = EventConfig(9, 20, "cards", 0, kNow + 30'000);
    item["activityItem"] = true;
    Events().createOneActivity(item);
    Events().getActivity(5)->setActivityData(EventRecord(5, 20));
    ActivityData granted = EventRecord(9, 20, true, kNow + 30'000);
    Events().getActivity(9)->setActivityData(granted);
    // Both events get an icon; which of them is visible is settled when the icons first refresh,
    // hence the short advance before the checks.
    Node* configured = Events().getActivity(5)->createEntrance(*column);
    Node* itemIcon = Events().getActivity(9)->createEntrance(*column);
    ASSERT_TRUE(configured && itemIcon);
    Advance(0.05);
    EXPECT_FALSE(configured->activeSelf());
    EXPECT_TRUE(itemIcon->activeSelf());
    // The item-granted event closes: its icon hands over within a second.
    granted.isOpen = false;
    Events().getActivity(9)->updateActivityData(granted);
    Advance(1);
    EXPECT_FALSE(itemIcon->activeSelf());
    EXPECT_TRUE(configured->activeSelf());
}

TEST_F(ActivityEntranceTest, TheRedDotGoesAtTheFirstTapAndTheCouponShowsNoIcon) {
    // An event of the base behaviour, whatever type classes exist.
    testing::WriteEventBundle("cards");
    // Put straight into the map because createOneActivity picks the class itself. That skips its
    // setup, so onInit and the record are done by hand, in this order.
    auto base = std::make_shared<ActivityBase>();
    base->onInit(EventConfig(5, 14, "cards", 0, kNow + 600'000));
    base->setActivityData(EventRecord(5, 14));
    Events().getActivityMap().put(5, base);
    Node* icon = base->createEntrance(*column);
    ASSERT_NE(icon, nullptr);
    auto* entrance = icon->GetComponent<ActivityEntranceController>();
    // The flag and the dot are separate: the flag starts true even though this event keeps its dot
    // hidden, and the first press clears it.
    EXPECT_TRUE(entrance->redDotFlag);
    EXPECT_FALSE(icon->Find("redDotImage")->activeSelf()) << "the base event shows no dot";
    icon->GetComponent<Button>()->Press();
    EXPECT_FALSE(entrance->redDotFlag);

    Events().createOneActivity(EventConfig(6, 17, "cards"));
    Events().getActivity(6)->setActivityData(EventRecord(6, 17));
    // An event that shows no icon still returns a node, an inactive one, so callers do not get
    // null here.
    Node* coupon = Events().getActivity(6)->createEntrance(*column);
    ASSERT_NE(coupon, nullptr);
    EXPECT_FALSE(coupon->activeSelf());
}

// Counts the taps that reached the event.
class TappedEvent : public ActivityBase {
  public:
    // Leaves out the base call, so a tap is counted and nothing opens.
    void onEntranceClicked() override { ++taps; }
    int taps = 0;
};

// The scene guard of a scene whose slot is spinning (the viking scene's controller answers the
// same way; its own tests drive it through the slot).
class SpinningSceneGuard : public SceneLeaveGuard {
  public:
    // Asking has a side effect: auto-spin stops even when the answer is no, so the player can
    // leave once the current spin ends.
    bool canLeaveScene() override {
        autoSpin = false;
        return !spinning;
    }
    bool autoSpin = false;
    bool spinning = false;
};

TEST_F(ActivityEntranceTest, ATapIsIgnoredWhileTheVikingSlotMustNotBeLeft) {
    testing::WriteEventBundle("cards");
    auto event = std::make_shared<TappedEvent>();
    event->onInit(EventConfig(5, 12, "cards", 0, kNow + 600'000));
    event->setActivityData(EventRecord(5, 12));
    Events().getActivityMap().put(5, event);
    Node* icon = event->createEntrance(*column);
    ASSERT_NE(icon, nullptr);
    Button* button = icon->GetComponent<Button>();

    SpinningSceneGuard guard;
    EXPECT_EQ(SceneLeaveGuard::Current(), nullptr) << "made, not entered";
    // From here the guard is the current one and icon taps ask it first. It lives on the stack, so
    // it must be unregistered before the test returns.
    guard.Register();
    guard.spinning = true;
    guard.autoSpin = true;
    button->Press();
    EXPECT_EQ(event->taps, 0) << "a viking spin is under way";
    EXPECT_FALSE(guard.autoSpin) << "asking stops its auto-spin";
    guard.spinning = false;
    button->Press();
    EXPECT_EQ(event->taps, 1);
    guard.Unregister();
    EXPECT_EQ(SceneLeaveGuard::Current(), nullptr);
    button->Press();
    EXPECT_EQ(event->taps, 2) << "no viking scene, nothing to ask";
}

TEST_F(ActivityEntranceTest, TheLoadingBarCreepsTowards99PercentAndAFailedDownloadStopsIt) {
    // Bundle there, no record: 99 % at once and nothing fetched.
    testing::WriteEventBundle("cards");
    Events().createOneActivity(EventConfig(5, 12, "cards", 0, kNow + 600'000));
    Node* ready = Events().getActivity(5)->createLoadingEntrance(*column);
    ASSERT_NE(ready, nullptr);
    auto* bar = ready->GetComponent<ActivityLoadingEntranceController>();
    EXPECT_EQ(bar->DownloadsStarted(), 0);
    EXPECT_EQ(bar->progressLabel->text, "99%");

    struct Mark {
        double seconds;  // since the start
        float progress;
    };
    // The bar already stands at 99 % because the bundle exists. Both fields are put back to
    // restart the creep from zero.
    bar->_currProgress = 0;
    bar->_isBegin = true;
    // The creep slows as it goes: 0.5 in the first 6.25 s is 0.08 a second, the next 0.3 in 7.5 s
    // is 0.04, and the next 0.1 in 5 s is 0.02.
    const Mark marks[] = {{6.25, 0.5f}, {13.75, 0.8f}, {18.75, 0.9f}, {30, 0.99f}};
    double at = 0;
    for (const Mark& m : marks) {
        // Marks count from the start, so just the difference is advanced: 13.75 - 6.25 = 7.5 s for
        // the second one.
        Advance(m.seconds - at, 0.01);
        at = m.seconds;
        EXPECT_NEAR(std::min(bar->_currProgress, 0.99f), m.progress, 0.01f) << m.seconds;
    }
    EXPECT_EQ(bar->progressLabel->text, "99%");
    // An exact comparison works because the fill ends on the cap itself, not on a sum of small
    // steps.
    EXPECT_EQ(bar->progress->fillAmount, 0.99f);
    Events().getActivity(5)->setActivityData(EventRecord(5, 12));
    Advance(1);
    EXPECT_FALSE(ready->activeSelf()) << "joined: the loading icon goes";

    // No bundle and no content server: the bar falls back and the download is tried again a
    // bounded number of times.
    Events().createOneActivity(EventConfig(6, 12, "missing", 0, kNow + 600'000));
    Node* missing = Events().getActivity(6)->createLoadingEntrance(*column);
    auto* fetch = missing->GetComponent<ActivityLoadingEntranceController>();
    // The first download starts while the icon is being made, before any time passes. The retries
    // come on top of it, giving 1 + kDownloadRetries in the end.
    EXPECT_EQ(fetch->DownloadsStarted(), 1);
    Advance(200, 0.1);
    EXPECT_FALSE(fetch->_isBegin);
    EXPECT_EQ(fetch->progressLabel->text, "0%");
    EXPECT_EQ(fetch->DownloadsStarted(), 1 + ActivityLoadingEntranceController::kDownloadRetries);
}

TEST_F(ActivityEntranceTest, AnEventForANewerClientShowsTheUpdateIconUntilItsEnd) {
    Events().createOneActivity(EventConfig(9, 9, "sky", kNow - 1000, kNow + 2000, 2));
    ActivityBase* unknown = Events().getActivity(9);
    EXPECT_FALSE(unknown->reachIsland()) << "opens on island 2";
    EXPECT_FALSE(unknown->isOpen());
    // Registering id 9 again replaces the object, so the pointer from before must not be used and
    // is fetched anew.
    Events().createOneActivity(EventConfig(9, 9, "sky", kNow - 1000, kNow + 2000));
    unknown = Events().getActivity(9);
    EXPECT_TRUE(unknown->isOpen()) << "inside its window, without a record";
    Node* icon = unknown->createEntrance(*column);
    ASSERT_NE(icon, nullptr);
    EXPECT_NE(icon->GetComponent<UnknownActivityEntranceController>(), nullptr);
    EXPECT_TRUE(icon->activeSelf());
    Node* label = icon->Find("Label");
    ASSERT_TRUE(label && label->GetComponent<Text>());
    EXPECT_EQ(label->GetComponent<Text>()->text, "00:00:02") << "the time the event has left";
    Advance(2.5);
    EXPECT_FALSE(icon->activeSelf());
    EXPECT_FALSE(unknown->isOpen());

    // A known type asking for a newer client: its tap opens the needs-update popup.
    json::object newer = EventConfig(10, 3, "cup");
    // The type is known to this client, but the added condition asks for version 60, which the
    // running client does not meet.
    newer["openCondition"].as_object()["conditions"].as_array().push_back(
        json::object{{"conditionType", "appVersion"}, {"conditionParam", 60}});
    Events().createOneActivity(newer);
    ActivityBase* cup = Events().getActivity(10);
    EXPECT_FALSE(cup->isMeetVersion());
    EXPECT_FALSE(cup->isLoading());
    cup->onEntranceClicked();
    auto* popup = UIManager::Instance().FindUI<UnknownActivityIntroduceController>();
    ASSERT_NE(popup, nullptr);
    // The popup's button leads out of the game through one OpenURL call, which is looked up in the
    // recorded platform calls.
    popup->onClick();
    EXPECT_EQ(sdk::PlatformApps::Instance().Calls().CallsOf("PlatformApps", "OpenURL").size(), 1u);
}

}  // namespace
}  // namespace tolvaro
