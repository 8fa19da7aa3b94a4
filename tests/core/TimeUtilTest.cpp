/*
 * Checks the day arithmetic and the time texts at the values where their result changes. The day
 * tests set the engine's UTC clock by hand, since the time stamp is read from it; the text tests
 * are tables of seconds and expected strings.
 */
#include "core/TimeUtil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/Engine.h"
#include "support/EngineTest.h"

namespace tolvaro {
namespace {

using namespace std::chrono_literals;

class TimeUtilTest : public testing::EngineTest {};

constexpr int64_t kDay = TimeUtil::MILLISECS_PER_DAY;

TEST_F(TimeUtilTest, DayNumbersAndBoundariesAreUtc) {
    // Day 20,000 starts at 20,000 * 86,400,000 = 1,728,000,000,000 ms. One millisecond less still
    // belongs to day 19,999.
    const int64_t midnight = 20'000 * kDay;
    EXPECT_EQ(TimeUtil::getDayByTs(midnight), 20'000);
    EXPECT_EQ(TimeUtil::getDayByTs(midnight - 1), 19'999);
    EXPECT_TRUE(TimeUtil::IsSameDay(midnight, midnight + kDay - 1));
    EXPECT_FALSE(TimeUtil::IsSameDay(midnight - 1, midnight));
    EXPECT_EQ(TimeUtil::getTomorrowTimestamp(midnight), midnight + kDay);
    EXPECT_EQ(TimeUtil::getTomorrowTimestamp(midnight + kDay - 1), midnight + kDay);

    Engine::Instance().SetUtcNowMs(midnight);
    EXPECT_EQ(TimeUtil::getTimeStamp(), midnight);
    EXPECT_EQ(TimeUtil::getSecondsLeftOfToday(), 86'400);
    // 3,661,500 ms have passed, of which 3661 whole seconds count, leaving 82,739. The half second
    // is dropped, so one more second gives 82,738.
    Engine::Instance().SetUtcNowMs(midnight + 3'600'000 + 61'500);  // 01:01:01.5
    EXPECT_EQ(TimeUtil::getSecondsLeftOfToday(), 86'400 - 3661);
    Step(1.0);  // the engine clock moves the stamp on
    EXPECT_EQ(TimeUtil::getSecondsLeftOfToday(), 86'400 - 3662);
}

TEST_F(TimeUtilTest, Second2String) {
    // 90,061 s is 1 day, 1 hour and 61 s; from a full day on, only days and hours are shown. Below
    // a day showMin leaves out the hours and stops at 59:59, so 3600 and 7200 read the same.
    // Negative values count as zero.
    struct Case {
        int64_t seconds;
        bool showMin;
        const char* text;
    } cases[] = {
        {90'061, false, "1d 1h"}, {90'061, true, "1d 1h"}, {86'400, false, "1d 0h"},
        {65, false, "00:01:05"},  {65, true, "01:05"},     {3599, true, "59:59"},
        {3600, true, "59:59"},    {7200, true, "59:59"},   {7200, false, "02:00:00"},
        {-5, false, "00:00:00"},  {-5, true, "00:00"},     {86'399, false, "23:59:59"},
        {609, true, "10:09"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimeUtil::second2String(c.seconds, c.showMin), c.text) << c.seconds;
}

TEST_F(TimeUtilTest, GetLetterTime) {
    // Hours appear when asked for or when there are some: 125 s is 02:05, but 3725 s is 01:02:05
    // either way. They are not split into days, so 360,000 s gives 100 hours.
    struct Case {
        int32_t seconds;
        bool showHour;
        const char* text;
    } cases[] = {
        {0, false, "00:00"},        {0, true, "00:00:00"},         {125, false, "02:05"},
        {125, true, "00:02:05"},    {3725, false, "01:02:05"},     {3725, true, "01:02:05"},
        {36'000, true, "10:00:00"}, {360'000, false, "100:00:00"}, {-30, false, "00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimeUtil::getLetterTime(c.seconds, c.showHour), c.text) << c.seconds;
}

TEST_F(TimeUtilTest, GetFormatTimeStrFallsToTheSmallerUnitAtExactBoundaries) {
    auto words = [](std::string_view key) -> std::string {
        if (key == "common_hour")
            return " h";
        if (key == "common_min")
            return " min";
        return " s";
    };
    // A unit is used only above its full length: 90,000 s is more than a day, while exactly 86,400
    // s falls to hours. The space before a unit comes from the looked-up word, so "1day" has none.
    EXPECT_EQ(TimeUtil::getFormatTimeStr(90'000, words), "1day");
    EXPECT_EQ(TimeUtil::getFormatTimeStr(86'400, words), "24 h");
    EXPECT_EQ(TimeUtil::getFormatTimeStr(3600, words), "60 min");
    EXPECT_EQ(TimeUtil::getFormatTimeStr(60, words), "60 s");
    EXPECT_EQ(TimeUtil::getFormatTimeStr(61, words), "1 min");
}

TEST_F(TimeUtilTest, GetFormattedTime) {
    // The count is cut, not rounded, and exact boundaries again take the smaller unit.
    EXPECT_EQ(TimeUtil::GetFormattedTime(60h), "2d");  // 2.5 days
    EXPECT_EQ(TimeUtil::GetFormattedTime(24h), "24h");
    EXPECT_EQ(TimeUtil::GetFormattedTime(90min), "1h");
    EXPECT_EQ(TimeUtil::GetFormattedTime(61s), "1m");
    EXPECT_EQ(TimeUtil::GetFormattedTime(60s), "60s");
    EXPECT_EQ(TimeUtil::GetFormattedTime(1s), "0 seconds");
    EXPECT_EQ(TimeUtil::GetFormattedTime(-5s), "0 seconds");
}

}  // namespace
}  // namespace tolvaro
