#include <gtest/gtest.h>

#include <cstdlib>

#include "core/ABTestManager.h"
#include "core/AdjustManager.h"
#include "core/AnalyticsFixture.h"
#include "sdk/AttributionService.h"
#include "support/CapturedLog.h"

namespace tolvaro {
namespace {

using testing::AnalyticsTest;

// Limited to the attribution service, unlike the fixture's Calls(), which matches the method name
// alone in the analytics record.
std::vector<sdk::SdkCall> Attribution(const char* method) {
    return sdk::AttributionService::Instance().Calls().CallsOf("Attribution", method);
}

class AttributionTest : public AnalyticsTest {};

// The second init() must not start the sdk again, or the session would be opened twice. The
// purchase then carries amount, currency and transaction id unchanged.
TEST_F(AttributionTest, StartsOnceInProductionWithTheBuildsKeys) {
    AdjustManager& adjust = AdjustManager::Instance();
    EXPECT_EQ(adjust.getAdjustId(), "");
    EXPECT_TRUE(Attribution("Start").empty());  // asking for the id starts nothing
    adjust.init();
    adjust.init();
    auto starts = Attribution("Start");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].args.at("appToken"), "t3nq8zr5vx1m");
    EXPECT_EQ(starts[0].args.at("environment"), "production");
    EXPECT_EQ(starts[0].args.at("suppressLibraryLog"), true);
    EXPECT_FALSE(adjust.getAdjustId().empty());

    adjust.LogPurchase(4.99, "USD", "receipt-1");
    auto revenue = Attribution("TrackRevenue");
    ASSERT_EQ(revenue.size(), 1u);
    EXPECT_EQ(revenue[0].args.at("eventToken"), "h5rk9b");
    EXPECT_DOUBLE_EQ(revenue[0].args.at("amount").as_double(), 4.99);
    EXPECT_EQ(revenue[0].args.at("currency"), "USD");
    EXPECT_EQ(revenue[0].args.at("transactionId"), "receipt-1");
}

TEST_F(AttributionTest, TheKeysAreBuildSettingsTheEnvironmentCanReplace) {
    // Both overrides are in place before init(): one token comes from the environment, the other
    // from the default settings.
    setenv("TOLVARO_ATTRIBUTION_APP_TOKEN", "otherapptokn", 1);
    AdjustManager::DefaultSettings().purchaseEventKey = "zz9zz9";
    AdjustManager::Instance().init();
    AdjustManager::Instance().LogPurchase(1, "USD", "r");
    // Removed before the checks, so that a failing one cannot leave the variable set for later
    // tests.
    unsetenv("TOLVARO_ATTRIBUTION_APP_TOKEN");
    EXPECT_EQ(Attribution("Start")[0].args.at("appToken"), "otherapptokn");
    EXPECT_EQ(Attribution("TrackRevenue")[0].args.at("eventToken"), "zz9zz9");
}

// Group number n becomes the property "gn", sent in ascending order because the map is sorted. A
// null map sends nothing and does not use up the single run; the first real map does, so "video_c"
// is ignored and the total stays 2 + 2 = 4. Group 1 also serves as the ad group.
TEST_F(AttributionTest, ABGroupsBecomeUserPropertiesOncePerRun) {
    Ready();
    ABTestManager::Instance().init(nullptr);
    EXPECT_TRUE(Calls("SetUserProperty").size() == 2u);  // client_uuid and edition only
    const std::map<int32_t, std::string> groups = {{1, "video_b"}, {3, "shop_a"}};
    ABTestManager::Instance().init(&groups);
    const std::map<int32_t, std::string> later = {{1, "video_c"}};
    ABTestManager::Instance().init(&later);
    auto props = Calls("SetUserProperty");
    ASSERT_EQ(props.size(), 4u);
    EXPECT_EQ(props[2], R"({"name":"g1","value":"video_b"})");
    EXPECT_EQ(props[3], R"({"name":"g3","value":"shop_a"})");
    EXPECT_EQ(ABTestManager::Instance().adGroup(), "video_b");
}

TEST_F(AttributionTest, TheServicesAnswersReachTheDeviceLogWithoutTheDeviceId) {
    struct Case {
        bool failing;
        const char* deeplink;
        std::vector<const char*> lines;
    } cases[] = {
        {false, "", {"Session tracked!", "Attribution changed!", "Event tracked!"}},
        {false,
         "tolvaro://island/4",
         {"Session tracked!", "Deferred deep link", "Deep link URL: tolvaro://island/4"}},
        {true, "", {"Session tracking failed!", "Event tracking failed!", "Will retry: true"}},
    };
    for (const Case& c : cases) {
        sdk::AttributionService::Instance().Reset();
        AdjustManager::Release();
        sdk::AttributionService::Instance().SetFailing(c.failing);
        sdk::AttributionService::Instance().SetDeferredDeeplink(c.deeplink);
        testing::CapturedLog log;
        AdjustManager::Instance().init();
        AdjustManager::Instance().LogPurchase(1.99, "USD", "receipt-2");
        // Nothing may be logged within the calls themselves, since the answers come with the next
        // frame.
        for (const char* line : c.lines)
            EXPECT_FALSE(log.Holds(line)) << "not on the frame of the call: " << line;
        Step(0.02);
        for (const char* line : c.lines)
            EXPECT_TRUE(log.Holds(line)) << line;
        const std::string adid = sdk::AttributionService::Instance().Adid();
        // An empty id would make the next check say nothing.
        ASSERT_FALSE(adid.empty());
        EXPECT_FALSE(log.Holds(adid));
        EXPECT_FALSE(log.Holds("receipt-2"));
    }
}

}  // namespace
}  // namespace tolvaro
