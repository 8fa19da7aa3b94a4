#include "core/ServerClock.h"

#include <gtest/gtest.h>

#include "core/AnalyticsFixture.h"
#include "core/LogManager.h"

namespace tolvaro {
namespace {

using ServerClockTest = testing::AnalyticsTest;

// The clock runs on from the time the server sent, whatever the device clock says, and the
// analytics stamp their show ids with it.
TEST_F(ServerClockTest, RunsOnFromTheServersTimeAndStampsTheAnalytics) {
    Ready();
    ServerClock::Instance().Set(1'767'225'600'000);
    Advance(2.5);
    EXPECT_EQ(ServerClock::Instance().Now(), 1'767'225'602'500);
    LogManager::logPetEnter();
    EXPECT_EQ(LastParams().at("show_id").as_int64(), 1'767'225'602'500);

    // A later setting replaces the earlier one instead of adding to it.
    ServerClock::Instance().Set(5);
    Advance(1);
    EXPECT_EQ(ServerClock::Instance().Now(), 1005);
}

}  // namespace
}  // namespace tolvaro
