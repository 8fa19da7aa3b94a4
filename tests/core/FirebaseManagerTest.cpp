/*
 * Tests how events, errors, user properties, push topics and tokens travel from LogManager and
 * FirebaseManager to the SDK services. What matters most is the moment of readiness: events logged
 * before it wait in a bounded list, while errors are not held. Sent and Calls, from the shared
 * fixture, return what the services were given, and many checks compare the serialized arguments
 * as exact text. The push token arrives only after a further Step, so tests that need it step once
 * after Ready.
 */
#include "core/FirebaseManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "core/AdjustManager.h"
#include "core/AnalyticsFixture.h"
#include "core/EventManager.h"
#include "core/LocalStorage.h"
#include "sdk/AttributionService.h"
#include "sdk/JsonLineFile.h"
#include "support/ReportedErrors.h"
#include "support/TestIsolation.h"

namespace tolvaro {
namespace {

using testing::AnalyticsTest;
using Names = std::vector<std::string>;
using Key = LocalStorage::Key;

class FirebaseManagerTest : public AnalyticsTest {
  protected:
    static FirebaseManager& fm() { return FirebaseManager::Instance(); }
};

TEST_F(FirebaseManagerTest, EventsBeforeReadinessGoOutAfterItInOrderAndErrorsNever) {
    testing::ReportedErrors reported;
    figures = LogManager::Services::Figures{1, 100, 5, 0};
    LogManager::logAppStart("Normal", 0.5);
    LogManager::logError("UIError", "teardown failed", "Popup");
    // Changed between the two events: if the figures were read on sending, app_start would carry
    // 300 coins instead of 100.
    figures = LogManager::Services::Figures{2, 300, 9, 1};
    LogManager::logCreateUser();
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(Calls("Log").empty());

    Ready();
    // firebase_init goes out ahead of the held events, which is why app_start and create_user are
    // found at indexes 1 and 2.
    EXPECT_EQ(SentNames(), (Names{"firebase_init", "app_start", "create_user"}));
    const auto sent = Sent();
    // Each keeps the figures of the moment it was logged.
    EXPECT_EQ(sent[1].args.at("params").at("coins").as_int64(), 100);
    EXPECT_EQ(sent[2].args.at("params").at("coins").as_int64(), 300);
    // The early error reached neither service, now or later; the device log has it.
    EXPECT_TRUE(Calls("Log").empty());
    EXPECT_TRUE(Calls("RecordNonFatal").empty());
    // Looks for the error's type in each call instead of expecting none, so other custom keys may
    // be set at start-up.
    for (const std::string& key : Calls("SetCustomKey"))
        EXPECT_EQ(key.find("UIError"), std::string::npos) << key;
    EXPECT_TRUE(fm().cacheEventList().empty());
    const auto errors = reported.All();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].type, "UIError");
    EXPECT_EQ(errors[0].message, "teardown failed");
    EXPECT_EQ(errors[0].customKey, "Popup");

    // Once ready, an error reaches analytics and crash reports at once.
    LogManager::logError("UIError", "late", "Menu");
    // One logError reaches the services in four ways: an event named after the type, a log line
    // joining type and message with a colon, a custom key whose value is the third argument, and a
    // non-fatal record with the type alone.
    EXPECT_EQ(SentNames().back(), "UIError");
    EXPECT_EQ(Calls("Log"), Names{R"({"line":"UIError:late"})"});
    EXPECT_EQ(Calls("SetCustomKey").back(), R"({"key":"UIError","value":"Menu"})");
    EXPECT_EQ(Calls("RecordNonFatal"), Names{R"({"message":"UIError"})"});
}

TEST_F(FirebaseManagerTest, ABurstOfEarlyErrorsCannotPushOutTheWaitingEvents) {
    LogManager::logAppStart("Normal", 0.5);
    // Five errors more than the list can hold. If they shared it, app_start as the oldest entry
    // would be pushed out; instead the list stays at one entry and the drop count at zero.
    for (size_t i = 0; i < FirebaseManager::kMaxHeld + 5; ++i)
        LogManager::logError("UIError", "early", "");
    EXPECT_EQ(fm().cacheEventList().size(), 1u);
    EXPECT_EQ(fm().DroppedCount(), 0u);
    Ready();
    EXPECT_EQ(SentNames(), (Names{"firebase_init", "app_start"}));
}

TEST_F(FirebaseManagerTest, TheWaitingListKeepsTheNewestAndCountsWhatItDropped) {
    const size_t extra = 5;
    for (size_t i = 0; i < FirebaseManager::kMaxHeld + extra; ++i)
        LogManager::LogNoNetwork();
    LogManager::logCreateUser();
    EXPECT_EQ(fm().cacheEventList().size(), FirebaseManager::kMaxHeld);
    // kMaxHeld + 5 events and then create_user make kMaxHeld + 6, so six are dropped, the oldest
    // first.
    EXPECT_EQ(fm().DroppedCount(), extra + 1);
    EXPECT_EQ(fm().cacheEventList().back().event_name, "create_user");
    Ready();
    // One above the limit, since firebase_init is sent besides the held events.
    EXPECT_EQ(Sent().size(), FirebaseManager::kMaxHeld + 1);
    EXPECT_EQ(SentNames().back(), "create_user");
}

TEST_F(FirebaseManagerTest, FailedStartUpKeepsHoldingAndSendsNothing) {
    // Has to be set before Init, whose check then fails and leaves the manager unready.
    sdk::AnalyticsService::Instance().SetCheckResult(sdk::AnalyticsService::Status::Missing);
    fm().Init();
    Step(0.02);
    EXPECT_FALSE(fm().Ready());
    LogManager::logCreateUser();
    fm().setUserInfo("p1", 0, 0, false);
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(Calls("SetUserProperty").empty());
    // Only create_user waits; the user info is not queued as an event.
    EXPECT_EQ(fm().cacheEventList().size(), 1u);
    EXPECT_EQ(LocalStorage::GetString(Key::PLUid), "p1");  // kept for the next run
}

TEST_F(FirebaseManagerTest, UserInfoTagsThePlayerOnceAndTheTotalsEachTime) {
    // An id stored by an earlier run is tagged at start-up, before the first setUserInfo call.
    LocalStorage::SetString(Key::PLUid, "p0");
    Ready();
    EXPECT_EQ(Calls("SetUserId"), Names{R"({"id":"p0"})"});
    fm().setUserInfo("p1", 499, 2, false);
    // The id is unchanged, so SetUserId is not called again, but the totals go out with both
    // calls.
    fm().setUserInfo("p1", 999, 3, true);
    EXPECT_EQ(Calls("SetUserId"), (Names{R"({"id":"p0"})", R"({"id":"p1"})"}));
    Names props = Calls("SetUserProperty");
    auto count = [&](const std::string& name) {
        return std::count_if(props.begin(), props.end(), [&](const std::string& p) {
            // The closing quote is part of the search, so a longer property name with the same
            // beginning is not counted.
            return p.find("\"name\":\"" + name + "\"") != std::string::npos;
        });
    };
    EXPECT_EQ(count("PLUid"), 2);  // p0 at start-up, p1 once
    EXPECT_EQ(count("iapTotal"), 2);
    EXPECT_EQ(count("iapCount"), 2);
    EXPECT_EQ(count("islandMax"), 2);
    EXPECT_EQ(count("adid"), 0);
    EXPECT_EQ(props.back(), R"({"name":"islandMax","value":"True"})");
}

TEST_F(FirebaseManagerTest, ANewDeviceSubscribesEveryIslandReachedAndNoTopicIsEverDropped) {
    LocalStorage::SetPlayerId("p1");
    Ready();
    fm().subscribeCloudTopics("DE", 4);
    // The order is fixed: the general topic, the country, then the islands from 1 up to the one
    // reached.
    EXPECT_EQ(Calls("Subscribe"), (Names{R"({"topic":"all"})", R"({"topic":"country_DE"})",
                                         R"({"topic":"island_1"})", R"({"topic":"island_2"})",
                                         R"({"topic":"island_3"})", R"({"topic":"island_4"})"}));
    EXPECT_EQ(LocalStorage::GetString(Key::fcmIsland, {}, LocalStorage::Scope::Player), "island_4");

    // Clears the recorded calls, so the lists below hold only what follows.
    sdk::AnalyticsService::Instance().Reset();
    fm().subscribeCloudTopics("DE", 4);  // logging in again: nothing new
    EXPECT_TRUE(Calls("Subscribe").empty());
    // Island 5 is subscribed here on its own, so the next login adds just the new country.
    // country_DE stays subscribed, as no Unsubscribe is made.
    fm().subscriteNowIslandTopic(5);
    fm().subscribeCloudTopics("FR", 5);
    EXPECT_EQ(Calls("Subscribe"), (Names{R"({"topic":"island_5"})", R"({"topic":"country_FR"})"}));
    EXPECT_TRUE(Calls("Unsubscribe").empty());
}

TEST_F(FirebaseManagerTest, NoSecretReachesTheServicesOrTheFile) {
    testing::ReportedErrors reported;
    AdjustManager::Instance().init();
    const std::string adid = AdjustManager::Instance().getAdjustId();
    // An empty value would be found at position 0 of each text, and the searches below would fail
    // for the wrong reason.
    ASSERT_FALSE(adid.empty());
    LocalStorage::SetString(Key::fbToken, "EAAfacebooktoken123");
    Ready();
    Step(0.02);  // the push token arrives
    const std::string token = fm().fcmToken();
    ASSERT_FALSE(token.empty());

    // Each call carries a secret in another place: inside an error text, in a message and its key,
    // as an invited address and as a transaction id.
    LogManager::logLoginFail("facebook", "token EAAfacebooktoken123 refused for a.b@mail.example");
    LogManager::logError("PomeloError_1", "push " + token + " adid " + adid, adid);
    LogManager::logInviteEnd("menu", "ok", "jane.doe@example.com");
    LogManager::logPurchaseEvent(4.99, "pack", "product", "GPA.1234-5678-9012", 1, "USD");

    // Lines may still be buffered, so they are flushed before the file is read back.
    sdk::JsonLineFile::Flush();
    std::ifstream in(sdk::JsonLineFile::Path());
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Shows that this test's events are in the file; an empty file would pass each of the searches
    // that follow.
    ASSERT_NE(text.find("login_fail"), std::string::npos);
    ASSERT_NE(text.find("TrackRevenue"), std::string::npos);
    for (const std::string& secret :
         {token, adid, std::string("EAAfacebooktoken123"), std::string("GPA.1234-5678-9012"),
          std::string("jane.doe@example.com"), std::string("a.b@mail.example")})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
    ASSERT_EQ(reported.All().size(), 1u);
    for (const std::string& line : reported.Log().lines) {
        EXPECT_EQ(line.find(token), std::string::npos) << line;
        EXPECT_EQ(line.find(adid), std::string::npos) << line;
    }
    // The attribution service itself still gets the receipt it needs.
    auto revenue =
        sdk::AttributionService::Instance().Calls().CallsOf("Attribution", "TrackRevenue");
    ASSERT_EQ(revenue.size(), 1u);
    // The id is kept out of the file's TrackRevenue line only, not out of the call's own
    // arguments.
    EXPECT_EQ(revenue[0].args.at("transactionId"), "GPA.1234-5678-9012");
}

TEST_F(FirebaseManagerTest, ANewTokenAsksForItsUpload) {
    int uploads = 0;
    testing::TestConnections() += EventManager::Instance().AddListener(
        EventManager::Keys::FCMTokenReceived, [&](IEventParam*) { ++uploads; });
    sdk::AnalyticsService::Instance().SetToken("push-abc");
    Ready();
    // Readiness alone raises nothing; the token comes with the next step and raises the event
    // once.
    EXPECT_EQ(uploads, 0);
    Step(0.02);
    EXPECT_EQ(uploads, 1);
    EXPECT_EQ(fm().fcmToken(), "push-abc");
}

}  // namespace
}  // namespace tolvaro
