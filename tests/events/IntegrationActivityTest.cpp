/*
 * Logs a guest in on a local server and follows the live events from the login reply to their end.
 * The login fills ActivityManager, a join opens the events whose bundles have been fetched, an
 * ended event is queried, and a relogin builds the event objects anew. The tests drive these
 * singletons and then compare their state with the requests the server has logged. Replies arrive
 * only while a test waits or pumps, so each step is followed by WaitFor before its result is read.
 */
#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "data/DownloadManager.h"
#include "data/SingleDownloader.h"
#include "events/ActivityEntranceController.h"
#include "events/ActivityManager.h"
#include "events/CollectActivity.h"
#include "events/EventTestSupport.h"
#include "events/UnknowActivity.h"
#include "net/LoginManager.h"
#include "support/LiveEventTest.h"

namespace tolvaro {
namespace {

constexpr const char* kJoin = "logic.activityHandler.joinActivity";
constexpr const char* kQuery = "logic.activityHandler.queryActivityInfo";

// The live events of a guest against the local server, whose login names eleven events:
// 9001 (type 12, an hour left), 9002 (type 19), 9003 (a type this client does not know),
// 9004 (a symbol-collect event), the special offers 9005 and 9006, the multi-tier pack 9007,
// which the join leaves out, and 9008 to 9011 (lucky bubble, coupon, golden trade, island
// master).
class IntegrationActivityTest : public testing::LiveEventTest {
  protected:
    static ActivityManager& Events() { return ActivityManager::Instance(); }
    // Counts only the requests whose uid equals this guest's udid, so other clients' traffic in
    // the same log does not distort the numbers. The comparison adds 0 or 1 for each request.
    size_t MyRequests(const char* route) const {
        size_t n = 0;
        for (const auto& r : Server().Requests(route))
            n += r.uid == udid;
        return n;
    }
    // The known events' bundles from the content server, as their loading icons fetch them.
    bool FetchBundles() {
        ExternDownloadItem files;
        files.addDownloadItem("Activity", "Activity/cards_boom.bdl");
        files.addDownloadItem("Activity", "Activity/island_mania.bdl");
        files.addDownloadItem("Activity", "Activity/candy_collect.bdl");
        // The optional keeps "no answer yet" apart from a failed download: the wait ends on either
        // answer, and only then is the value read and compared with Succeed.
        std::optional<DownloadResult> result;
        DownloadManager::Instance().checkSpecificUpdate(
            [&](DownloadResult r, const std::string&) { result = r; }, nullptr, files, "events");
        return WaitFor([&] { return result.has_value(); }) && *result == DownloadResult::Succeed;
    }
};

TEST_F(IntegrationActivityTest, TheLoginBuildsTheEventsAndIdenticalJoinsSendOneRequest) {
    ASSERT_TRUE(GuestLogin());
    std::vector<int32_t> ids;
    // The large events (91xx) are their own suites' to check.
    for (const auto& [id, activity] : Events().getActivityMap())
        if (id < 9100)
            ids.push_back(id);
    // The ids are compared in the order in which the map is walked, so this also expects ascending
    // ids.
    EXPECT_EQ(ids, (std::vector<int32_t>{9001, 9002, 9003, 9004, 9005, 9006, 9007, 9008, 9009, 9010,
                                         9011}));
    EXPECT_NE(dynamic_cast<CollectActivity*>(Events().getActivity(9004)), nullptr);
    EXPECT_EQ(Events().getActivity(9001)->getActivityType(), 12);
    EXPECT_NE(dynamic_cast<UnknowActivity*>(Events().getActivity(9003)), nullptr);
    // An event of an unknown type is never joined, yet it counts as open by its time window alone.
    // The known event 9001 is still loading at this point, although its window is open too.
    EXPECT_TRUE(Events().getActivity(9003)->isOpen()) << "inside its window";
    EXPECT_TRUE(Events().getActivity(9001)->isLoading()) << "not joined, bundle missing";
    // The time left is in milliseconds: 3,000,000 is 50 minutes, which leaves ten minutes of slack
    // below the hour the event has left.
    EXPECT_GT(Events().getActivity(9001)->getLeftTime(), 3'000'000);

    ASSERT_TRUE(FetchBundles());
    // Taken after the login and the download, so a join sent earlier is not counted against the
    // two calls below.
    const size_t before = MyRequests(kJoin);
    std::vector<int32_t> joined;
    testing::TestConnections() += EventManager::Instance().AddListener(
        EventManager::Keys::JoinActivity,
        [&](IEventParam* p) { joined = dynamic_cast<joinActivityParam*>(p)->activityIdList; });
    Events().joinActivity();
    // Nothing is pumped between the two calls, so the second one comes while the first is still
    // unanswered. It has to add no request of its own.
    Events().joinActivity();
    ASSERT_TRUE(WaitFor([&] { return !joined.empty(); }));
    EXPECT_EQ(MyRequests(kJoin), before + 1);
    // Two of the eleven ids are absent: 9007, and 9003, whose type the client does not know.
    EXPECT_EQ(joined, (std::vector<int32_t>{9001, 9002, 9004, 9005, 9006, 9008, 9009, 9010, 9011}));
    EXPECT_TRUE(Events().getActivity(9001)->isOpen());
    EXPECT_TRUE(Events().getActivity(9002)->isOpen());
    EXPECT_EQ(Events().getActivityByType(19), Events().getActivity(9002));
}

TEST_F(IntegrationActivityTest, AnEndedEventIsAskedForOnceAndItsIconGoes) {
    ASSERT_TRUE(GuestLogin());
    ASSERT_TRUE(FetchBundles());
    // The end is set only once the bundles are there, so that the download does not use up the 1.5
    // seconds in which the event has to be joined and seen open.
    const int64_t end = LoginManager::Instance().getServerTime() + 1500;
    Events().createOneActivity(testing::EventConfig(9100, 12, "cards_boom", 0, end));
    json::object reply{
        {"type", "S2CJoinActivity"},
        {"errorCode", 0},
        {"activityData", json::array{json::object{
                             {"activityId", 9100}, {"activityType", 12}, {"activityStatus", 1}}}}};
    // The reply has to be queued before joinActivity sends its request, because the login's own
    // events do not include the one made here.
    ASSERT_TRUE(Server().QueueReply(kJoin, reply, Me()));
    Events().joinActivity();
    ASSERT_TRUE(WaitFor([] { return ActivityManager::Instance().getActivity(9100)->isOpen(); }));

    Node& column = Node::Create("Column");
    Node* icon = Events().getActivity(9100)->createEntrance(column);
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->activeSelf());
    int ended = 0;
    testing::TestConnections() += EventManager::Instance().AddListener(
        EventManager::Keys::ActivityEnd,
        [&](IEventParam* p) { ended += dynamic_cast<ActivityIdParam*>(p)->activityId == 9100; });
    ASSERT_TRUE(WaitFor([&] { return ended > 0; }, 6));
    // The wait above stops at the first end. Pumping on gives a repeated end or a second query the
    // time to show up in the exact counts below.
    Pump(2.5);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(MyRequests(kQuery), 1u);
    EXPECT_FALSE(icon->activeSelf());
    EXPECT_FALSE(Events().getActivity(9100)->isOpen());
}

TEST_F(IntegrationActivityTest, AReconnectKeepsTheChangedValues) {
    ASSERT_TRUE(GuestLogin());
    // The two values are set on the objects of the first login. The relogin replaces those
    // objects, so the values must be carried over to the new ones.
    Events().getActivity(9001)->reloginSetChangeValue(4);
    Events().getActivity(9002)->reloginSetCollectRewardIndex(2);
    const ActivityBase* before = Events().getActivity(9001);
    // Taken before the connection is dropped, so that the relogin shows as a growing count.
    const size_t logins = Server().Requests("connector.entryHandler.login").size();
    ASSERT_EQ(Server().Drop(Me()), 1);
    ASSERT_TRUE(WaitFor(
        [&] {
            // The server logs the login request before the client has handled its reply, so the
            // count alone would end the wait too early. The client must also be logged in and done
            // with relogging.
            return Server().Requests("connector.entryHandler.login").size() > logins &&
                   LoginManager::Instance().IsLogin() && !LoginManager::Instance().Relogging();
        },
        15));
    ASSERT_NE(Events().getActivity(9001), nullptr);
    // The old pointer is only compared, not dereferenced, since its object may be gone after the
    // relogin.
    EXPECT_NE(Events().getActivity(9001), before) << "rebuilt from the relogin's reply";
    EXPECT_EQ(Events().getActivity(9001)->getChangedValue(), 4);
    EXPECT_EQ(Events().getActivity(9002)->getCollectRewardIndex(), 2);
    // No value was set on 9003, so it shows that a carried value stays with its own event.
    EXPECT_EQ(Events().getActivity(9003)->getChangedValue(), 0);
}

}  // namespace
}  // namespace tolvaro
