/*
 * Tests the registry of events: how it builds them from configurations, picks the open one of a
 * type, joins them on the server, opens future ones on a timer and walks through the gains to
 * show. Configurations go in through init or createOneActivity, records through setActivityData or
 * a join reply, and the outcome is read from the map, the event bus and the requests the fake
 * connection recorded. The registry is a singleton that owns its event objects and keeps them in
 * insertion order, on which several checks rely. Replacing an entry, a new init or Release ends an
 * object's life, so pointers from getActivity are fetched again afterwards.
 */
#include "events/ActivityManager.h"
#include "events/ItemEventArt.h"

#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "events/ActivityType.h"
#include "events/EventTestSupport.h"
#include "events/UnknowActivity.h"
#include "profile/HProfileManager.h"
#include "support/NetTestSupport.h"

namespace tolvaro {
namespace {

using testing::EventConfig;
using testing::EventRecord;
using testing::WriteEventBundle;
constexpr const char* kJoin = "logic.activityHandler.joinActivity";
constexpr const char* kFuture = "logic.activityHandler.getFutureOpenActivity";

// Tells whether the registry let it go.
class ProbeActivity : public ActivityBase {
  public:
    // The counter belongs to the test and must outlive the probe, which writes to it when the
    // registry drops it.
    explicit ProbeActivity(int* destroyed) : _destroyed(destroyed) {}
    // Counts the registry's call, not the destructor, so a replaced object that is merely freed
    // without being told would be noticed.
    void onDestroy() override { ++*_destroyed; }

  private:
    int* _destroyed;
};

// The registry of a logged-in player on island 1, over a fake connection. The login's server
// time is kNow.
class ActivityManagerTest : public testing::NetTest {
  protected:
    static constexpr int64_t kNow = 1767225600000;

    void SetUp() override {
        NetTest::SetUp();
        connector = &LoginGuest();
    }
    void TearDown() override {
        ActivityManager::Release();
        NetTest::TearDown();
    }
    static ActivityManager& Events() { return ActivityManager::Instance(); }
    // Keys the configurations by id as text, the shape init takes. A JSON object keeps insertion
    // order, so the list order becomes the configuration order; a repeated id would overwrite the
    // earlier entry.
    static json::object Configs(std::initializer_list<json::object> list) {
        json::object all;
        for (const json::object& c : list)
            all[std::to_string(c.at("activityId").as_int64())] = c;
        return all;
    }
    // Returns copies, so a result stays usable after further requests have been recorded.
    std::vector<testing::FakeNetConnection::Sent> Sent(const std::string& route) const {
        std::vector<testing::FakeNetConnection::Sent> out;
        for (const auto& r : connector->requests)
            if (r.route == route)
                out.push_back(r);
        return out;
    }
    void Answer(const testing::FakeNetConnection::Sent& request, std::string_view reply) {
        connector->Answer(request.id, Obj(reply));
    }
    // Ids in the order the map is walked, which is the order under test.
    std::vector<int32_t> MapOrder() const {
        std::vector<int32_t> ids;
        for (const auto& [id, activity] : Events().getActivityMap())
            ids.push_back(id);
        return ids;
    }

    testing::FakeNetConnection* connector = nullptr;
};

TEST_F(ActivityManagerTest, InitBuildsTheEventsInConfigurationOrder) {
    std::vector<ActivityData> records = {EventRecord(20, 3)};
    Events().init(records,
                  Configs({EventConfig(30, 12, "cards"), EventConfig(10, 9, "future_kind"),
                           EventConfig(20, 3, "cup")}),
                  {}, false);
    // The order given, not sorted by id: 30, 10, 20. Event 10 has a type without a class of its
    // own and becomes an UnknowActivity instead of being dropped.
    EXPECT_EQ(MapOrder(), (std::vector<int32_t>{30, 10, 20}));
    EXPECT_NE(dynamic_cast<UnknowActivity*>(Events().getActivity(10)), nullptr);
    EXPECT_EQ(dynamic_cast<UnknowActivity*>(Events().getActivity(30)), nullptr);
    EXPECT_TRUE(Events().getActivity(20)->isJoinActivity()) << "its login record is set";
    EXPECT_FALSE(Events().getActivity(30)->isJoinActivity());

    // A new object under a known id keeps the place; the one it replaces is told it goes.
    int destroyed = 0;
    // Swaps the real event for a probe in the same place, so that the next createOneActivity has
    // something to replace.
    Events().getActivityMap().put(30, std::make_shared<ProbeActivity>(&destroyed));
    Events().createOneActivity(EventConfig(30, 12, "cards"));
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(MapOrder(), (std::vector<int32_t>{30, 10, 20}));
    Events().getActivityMap().put(10, std::make_shared<ProbeActivity>(&destroyed));
    Events().init({}, {}, {}, false);
    EXPECT_EQ(destroyed, 2) << "a new login drops the old objects";
    Events().getActivityMap().put(11, std::make_shared<ProbeActivity>(&destroyed));
    // Released inside the test because the last probe points at a local counter that is gone once
    // the test returns.
    ActivityManager::Release();
    EXPECT_EQ(destroyed, 3);
}

TEST_F(ActivityManagerTest, OpenEventOfATypePrefersTheLatestItemGrantedOne) {
    struct Case {
        const char* name;
        std::vector<std::pair<bool, int64_t>> events;  // item-granted, start; ids 1, 2, ...
        int32_t chosen;
    };
    // An item-granted event wins over a configured one even with the earlier start (1000 against
    // 5000). Among item-granted ones the later start wins, and on equal starts the first one
    // stays.
    const Case cases[] = {
        {"configured then item-granted", {{false, 5000}, {true, 1000}}, 2},
        {"item-granted then configured", {{true, 1000}, {false, 5000}}, 1},
        {"item-granted starts 1000 and 2000", {{true, 1000}, {true, 2000}}, 2},
        {"item-granted equal starts", {{true, 1000}, {true, 1000}}, 1},
        {"two configured", {{false, 2000}, {false, 1000}}, 1},
    };
    for (const Case& c : cases) {
        // Empties the registry, so ids start at 1 again and match the positions in the case.
        Events().init({}, {}, {}, false);
        int32_t id = 0;
        for (const auto& [item, start] : c.events) {
            json::object config = EventConfig(++id, 20, "boom", start);
            if (item)
                config["activityItem"] = true;
            Events().createOneActivity(config);
            ActivityData record = EventRecord(id, 20);
            // The start goes into the record as well as the configuration, because an item-granted
            // event takes its window from the record.
            record.startTime = start;
            Events().getActivity(id)->setActivityData(record);
        }
        // Has the latest start of the case but no record, so it is not open and must not be
        // chosen.
        Events().createOneActivity(EventConfig(++id, 20, "closed_boom", 9000));
        ActivityBase* chosen = Events().getActivityByType(20);
        ASSERT_NE(chosen, nullptr) << c.name;
        EXPECT_EQ(chosen->getActivityId(), c.chosen) << c.name;
    }
    EXPECT_EQ(Events().getActivityByType(12), nullptr);
}

TEST_F(ActivityManagerTest, LeftTimeTexts) {
    struct Case {
        int64_t end;  // -1: permanent
        const char* text;
    };
    // 3,725,000 ms is 3725 s, or 1 h 2 min 5 s. Part seconds are cut off, so 999 ms reads as zero
    // without being finished, while an end equal to now is finished. Hours run on past 99 and do
    // not turn into days.
    const Case cases[] = {
        {kNow + 3'725'000, "01:02:05"},
        {kNow + 999, "00:00:00"},
        {kNow, "Finished"},
        {kNow - 5000, "Finished"},
        {kNow + 100LL * 3600 * 1000, "100:00:00"},
        {-1, "00:00:00"},
    };
    for (const Case& c : cases) {
        Events().createOneActivity(EventConfig(1, 12, "cards", 0, c.end));
        EXPECT_EQ(Events().getActivity(1)->getLeftTimeInStr(), c.text) << c.end;
    }
    // The last case left event 1 permanent. Its left time is a fixed positive 1, so a test for
    // "time left above zero" does not take it for ended.
    EXPECT_EQ(Events().getActivity(1)->getLeftTime(), 1) << "a permanent event";
}

TEST_F(ActivityManagerTest, PrioritiesAndTheOrderOfChangedValues) {
    const std::pair<int32_t, int32_t> priorities[] = {{1, 500}, {2, 500}, {3, 1000},
                                                      {20, 80}, {23, 77}, {4, 96}};
    for (const auto& [type, priority] : priorities)
        EXPECT_EQ(ActivityType::getPriority(type), priority) << type;

    // Types 3 and 1 have priorities 1000 and 500. Lower numbers come first, so both type 1 events
    // precede event 7, and of those two event 9, the one with the higher id, leads.
    for (const auto& [id, type] :
         std::vector<std::pair<int32_t, int32_t>>{{7, 3}, {5, 1}, {9, 1}, {4, 12}}) {
        Events().createOneActivity(EventConfig(id, type, "e"));
        // The third argument opens or closes the record; event 4 gets a closed one and so drops
        // out although it has a gain.
        Events().getActivity(id)->setActivityData(EventRecord(id, type, id != 4));
        Events().getActivity(id)->reloginSetChangeValue(2);
    }
    std::vector<int32_t> ids;
    for (ActivityBase* a : Events().getValueChangedActivityList())
        ids.push_back(a->getActivityId());
    EXPECT_EQ(ids, (std::vector<int32_t>{9, 5, 7})) << "closed event 4 is left out";

    // A gain is shown through the bus; without one the caller goes on at once.
    int calls = 0;
    // With its gain cleared there is nothing to show, so the callback runs directly, without the
    // bus.
    Events().getActivity(4)->clearChangedValue();
    Events().getActivity(4)->showValueChanged([&] { ++calls; });
    EXPECT_EQ(calls, 1);
    ActivityBase* shown = nullptr;
    testing::TestConnections() += EventManager::Instance().AddListener(
        EventManager::Keys::ActivityValueChanged, [&](IEventParam* p) {
            // Stands in for the bar that shows gains. It has to call onAnimFinish, or the caller's
            // callback would not run, and it clears the gain so the event is not due again.
            auto* param = dynamic_cast<ActivityParam*>(p);
            shown = param->activity;
            shown->clearChangedValue();
            param->onAnimFinish();
        });
    EXPECT_TRUE(Events().showNextValueChanged([&] { ++calls; }));
    EXPECT_EQ(shown, Events().getActivity(9));
    EXPECT_EQ(calls, 2);
}

TEST_F(ActivityManagerTest, IdenticalJoinsSendOneRequestAndTheReplyJoins) {
    WriteEventBundle("cards");
    WriteEventBundle("mania");
    // Events 1 and 2 are ready. Event 3 names a bundle that was not written, and event 4 asks for
    // island 2 while the player is on island 1.
    Events().init(
        {},
        Configs({EventConfig(1, 12, "cards"), EventConfig(2, 19, "mania"),
                 EventConfig(3, 12, "no_bundle"), EventConfig(4, 12, "cards", 0, -1, 2, -1)}),
        {}, false);
    Events().joinActivity();
    Events().joinActivity();
    auto joins = Sent(kJoin);
    ASSERT_EQ(joins.size(), 1u);
    EXPECT_EQ(boost::json::serialize(joins[0].body), R"({"activityIds":[1,2]})")
        << "no bundle, island too low: not ready";

    std::vector<int32_t> joined, started;
    testing::TestConnections() += EventManager::Instance().AddListener(
        EventManager::Keys::JoinActivity,
        [&](IEventParam* p) { joined = dynamic_cast<joinActivityParam*>(p)->activityIdList; });
    testing::TestConnections() += EventManager::Instance().AddListener(
        EventManager::Keys::ActivityStart, [&](IEventParam* p) {
            started.push_back(dynamic_cast<ActivityIdParam*>(p)->activityType);
        });
    // Event 77 is not in the registry; the reply still stores its record and lists it in the
    // JoinActivity event.
    Answer(joins[0], R"({"type":"S2CJoinActivity","errorCode":0,"activityData":[
        {"activityId":1,"activityType":12,"activityStatus":1},
        {"activityId":2,"activityType":19,"activityStatus":1},
        {"activityId":77,"activityType":12,"activityStatus":1}]})");
    EXPECT_EQ(joined, (std::vector<int32_t>{1, 2, 77}));
    // Both events opened, but just the one of type 19 announced a start; type 12 opens without it.
    EXPECT_EQ(started, (std::vector<int32_t>{19}));
    EXPECT_TRUE(Events().getActivity(1)->isOpen());
    EXPECT_TRUE(Events().getActivity(2)->isOpen());
    EXPECT_NE(Events().getActivityData(77), nullptr) << "a record without an object is kept";
    EXPECT_FALSE(Events().joinPending());
    Events().joinActivity();
    EXPECT_EQ(Sent(kJoin).size(), 1u) << "nothing left to join";

    // A record for an event never joined is stored; the object stays unjoined.
    Events().updateActivitys({EventRecord(3, 12)});
    EXPECT_NE(Events().getActivityData(3), nullptr);
    EXPECT_FALSE(Events().getActivity(3)->isJoinActivity());
}

TEST_F(ActivityManagerTest, AJoinWithoutAnswerIsRetriedWithGrowingPausesAndThenGivenUp) {
    WriteEventBundle("cards");
    Events().init({}, Configs({EventConfig(1, 12, "cards")}), {}, false);
    Events().joinActivity();
    // Sent at 0 s; each try times out after 10 s, then waits 5 s, 10 s, 15 s, 20 s, 25 s.
    const double sendTimes[] = {0, 15, 35, 60, 90, 125};
    double now = 0;
    for (size_t i = 0; i < std::size(sendTimes); ++i) {
        // Looks half a second after the expected send time, so the count does not hang on the
        // exact step in which the request goes out.
        Advance(sendTimes[i] - now + 0.5);
        now = sendTimes[i] + 0.5;
        EXPECT_EQ(Sent(kJoin).size(), i + 1) << "at " << now << " s";
        // A join for the same ids while one is waiting must not send, or a caller that asks often
        // would defeat the pauses.
        Events().joinActivity();
        EXPECT_EQ(Sent(kJoin).size(), i + 1) << "the same join waits for its retry";
    }
    // The sixth try times out at 135 s, and the 400 s that follow leave ample room for a seventh
    // that must not come.
    Advance(400);
    EXPECT_EQ(Sent(kJoin).size(), 6u) << "given up";
    EXPECT_FALSE(Events().joinPending());
    Events().joinActivity();
    EXPECT_EQ(Sent(kJoin).size(), 7u) << "the next join tries again";
}

TEST_F(ActivityManagerTest, EventItemsStayHeldUntilTheirJoinSucceeds) {
    WriteEventBundle("boom_item");
    json::object itemConfig;
    // For an event granted by an item the end is a length, here one hour, and becomes kNow +
    // 3,600,000 when the item is used. For configured events it is a point in time.
    json::object boom = EventConfig(40, 20, "boom_item", 0, 3'600'000);
    boom["activityItem"] = true;
    itemConfig["40"] = boom;
    Events().init({}, {}, itemConfig, false);
    // The item is tied to its event by the id 40; the guid 7 tells the server which item is spent.
    Item held(ItemType::ItemToActivity, 1, 40);
    held.guid = 7;
    HProfileManager::Instance().addItemToActivity(held);
    int created = 0;
    testing::TestConnections() += EventManager::Instance().AddListener(
        EventManager::Keys::CreateNewActivity, [&](IEventParam*) { ++created; });

    Events().itemJoinActivity(true);
    EXPECT_EQ(created, 1);
    ActivityBase* event = Events().getActivity(40);
    ASSERT_NE(event, nullptr);
    EXPECT_TRUE(event->isItemToActivity());
    EXPECT_EQ(event->getEndTime(), kNow + 3'600'000) << "the window starts now";
    auto joins = Sent(kJoin);
    ASSERT_EQ(joins.size(), 1u);
    EXPECT_EQ(boost::json::serialize(joins[0].body),
              R"({"activityIds":[40],"activityItemGuidMap":{"40":[7]}})");
    // The refusal comes after the event object was made, so object and item both stay and a later
    // join can finish the work.
    Answer(joins[0], R"({"type":"S2CJoinActivity","errorCode":3})");
    ASSERT_TRUE(*HProfileManager::Instance().getItemToActivitys());
    EXPECT_EQ((*HProfileManager::Instance().getItemToActivitys())->size(), 1u)
        << "a refused join keeps the item";

    Events().joinActivity();
    joins = Sent(kJoin);
    ASSERT_EQ(joins.size(), 2u);
    EXPECT_EQ(boost::json::serialize(joins[1].body),
              R"({"activityIds":[40],"activityItemGuidMap":{"40":[7]}})")
        << "the next join carries the item again";
    // Success takes the item away and puts the record's window, 5 to 9, in place of the one
    // computed locally.
    Answer(joins[1], R"({"type":"S2CJoinActivity","errorCode":0,"activityData":[
        {"activityId":40,"activityType":20,"activityStatus":1,"startTime":5,"endTime":9}]})");
    EXPECT_TRUE((*HProfileManager::Instance().getItemToActivitys())->empty());
    EXPECT_EQ(Events().getActivity(40)->getEndTime(), 9)
        << "an item-granted event takes the record's";
    Events().joinActivity();
    EXPECT_EQ(Sent(kJoin).size(), 2u);
}

TEST_F(ActivityManagerTest, FutureEventsOpenOnTheirTimerPermanentOnesToo) {
    WriteEventBundle("later");
    Events().init({}, {}, {}, false);
    Events().requestFutureActivity();
    auto future = Sent(kFuture);
    ASSERT_EQ(future.size(), 1u);
    EXPECT_EQ(boost::json::serialize(future[0].body), R"({"islandId":1})");
    // Event 1 starts in 7 s, event 2 has begun and has no end, event 3 has a start of 0, and the
    // window of event 4 closed a second ago.
    Answer(
        future[0],
        boost::json::serialize(json::object{
            {"type", "S2CGetFutureOpenActivity"},
            {"errorCode", 0},
            {"activityConfig", Configs({EventConfig(1, 12, "later", kNow + 7000, kNow + 60000),
                                        EventConfig(2, 13, "later", kNow - 1000, -1),
                                        EventConfig(3, 14, "later", 0, kNow + 60000),
                                        EventConfig(4, 15, "later", kNow - 9000, kNow - 1000)})}}));
    int created = 0;
    testing::TestConnections() += EventManager::Instance().AddListener(
        EventManager::Keys::CreateNewActivity, [&](IEventParam*) { ++created; });
    Advance(5.1);
    EXPECT_EQ(MapOrder(), (std::vector<int32_t>{2})) << "the permanent one has begun";
    EXPECT_EQ(created, 1);
    // The test made no join call itself: opening an event from the future list also joins it.
    ASSERT_EQ(Sent(kJoin).size(), 1u);
    // Now at 10.1 s, past the start of event 1 at 7 s. It is appended, so the map order is the
    // order of opening.
    Advance(5);
    EXPECT_EQ(MapOrder(), (std::vector<int32_t>{2, 1}));
    Advance(60);
    EXPECT_EQ(MapOrder(), (std::vector<int32_t>{2, 1})) << "a start of 0 and an ended window never";
    // Events 3 and 4 are the two left; an event that opened leaves the list, so it cannot be
    // opened a second time.
    EXPECT_EQ(Events().getFutureActivityConfig().size(), 2u);
}

TEST_F(ActivityManagerTest, AReconnectCarriesChangedValuesOfEventsThatStay) {
    Events().init({}, Configs({EventConfig(17, 12, "a"), EventConfig(18, 13, "b")}), {}, false);
    Events().getActivity(17)->reloginSetChangeValue(3);
    Events().getActivity(18)->reloginSetCollectRewardIndex(2);
    // The last argument marks a reconnect. Event 17 is configured again and its new object takes
    // over the gain of 3; event 18 is no longer configured and disappears with its values.
    Events().init({}, Configs({EventConfig(17, 12, "a")}), {}, true);
    EXPECT_EQ(Events().getActivity(17)->getChangedValue(), 3);
    EXPECT_EQ(Events().getActivity(18), nullptr);
    Events().init({}, Configs({EventConfig(17, 12, "a")}), {}, false);
    EXPECT_EQ(Events().getActivity(17)->getChangedValue(), 0) << "only a reconnect carries";
}

TEST_F(ActivityManagerTest, TheCheckStepsShowEachEventOnceAndThenGoOn) {
    for (int32_t id : {5, 6}) {
        Events().createOneActivity(EventConfig(id, 1, "collect"));
        Events().getActivity(id)->setActivityData(EventRecord(id, 1));
        Events().getActivity(id)->reloginSetChangeValue(1);
    }
    std::vector<int32_t> shown;
    // Lets the listener act either as a bar that clears the gain or, when false, as one that
    // leaves it standing.
    bool clear = true;
    testing::TestConnections() += EventManager::Instance().AddListener(
        EventManager::Keys::ActivityValueChanged, [&](IEventParam* p) {
            auto* param = dynamic_cast<ActivityParam*>(p);
            shown.push_back(param->activity->getActivityId());
            if (clear)
                param->activity->clearChangedValue();
            param->onAnimFinish();
        });
    int ends = 0;
    // Shows one event after another, the next when onAnimFinish is called, and runs its own
    // callback once at the end.
    Events().checkValueChanged([&] { ++ends; });
    EXPECT_EQ(shown, (std::vector<int32_t>{6, 5}));
    EXPECT_EQ(ends, 1);

    // A gain the bar leaves standing is shown once per run, not for ever.
    shown.clear();
    clear = false;
    // Event 6 was cleared in the first run, so just event 5 is due. Its gain stays, so a loop that
    // asked for the next event with a gain would show 5 again without end.
    Events().getActivity(5)->reloginSetChangeValue(2);
    Events().checkValueChanged([&] { ++ends; });
    EXPECT_EQ(shown, (std::vector<int32_t>{5}));
    EXPECT_EQ(ends, 2);

    Events().checkSectionRewards([&] { ++ends; });
    Events().checkFinalReward([&] { ++ends; });
    EXPECT_EQ(ends, 4) << "nothing due: both go on at once";
}

TEST_F(ActivityManagerTest, NamesThatCannotNameABundleNeverBecomePaths) {
    // A name with path parts gives an empty path. From that the rest follows: the bundle does not
    // exist, there is no icon, and the event is not ready to join.
    Events().createOneActivity(EventConfig(1, 12, "../../settings"));
    ActivityBase* bad = Events().getActivity(1);
    EXPECT_EQ(bad->getResPath(), "");
    EXPECT_FALSE(bad->isResExist());
    Node& column = Node::Create("Column");
    EXPECT_EQ(bad->createEntrance(column), nullptr);
    Events().joinActivity();
    EXPECT_TRUE(Sent(kJoin).empty());
    // A single slash is enough for refusal. Accepted names are put in lower case before the folder
    // and ending are added.
    EXPECT_EQ(ItemEventBundlePath("a/b"), "");
    EXPECT_EQ(ItemEventBundlePath("Boom"), "Extra/boom_item.bdl");
    Events().createOneActivity(EventConfig(2, 12, "Coin_Boom"));
    EXPECT_EQ(Events().getActivity(2)->getResPath(), "Activity/coin_boom.bdl");
}

}  // namespace
}  // namespace tolvaro
