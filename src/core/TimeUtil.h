#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tolvaro {

// Countdown texts, UTC day numbers and time stamps. Time stamps are milliseconds since
// 1970-01-01 UTC; every day boundary is UTC midnight, whatever the device's time zone.
class TimeUtil {
  public:
    static constexpr int64_t MILLISECS_PER_DAY = 86'400'000;

    // Looks up a localised text by key (the unit words of getFormatTimeStr).
    using TextLookup = std::function<std::string(std::string_view key)>;

    // Now, from the engine's UTC clock.
    static int64_t getTimeStamp();
    static int32_t getDayByTs(int64_t ts);
    static bool IsSameDay(int64_t t1, int64_t t2);
    // The first millisecond of the UTC day after the one holding `nowTime`.
    static int64_t getTomorrowTimestamp(int64_t nowTime);
    // Seconds until the next UTC midnight: 86400 exactly at midnight.
    static int32_t getSecondsLeftOfToday();

    // "1d 1h" from one day on; below a day "hh:mm:ss", or with `showMin` "mm:ss" (a rest of an
    // hour or more shows the fixed "59:59"). Negative counts show as zero.
    static std::string second2String(int64_t seconds, bool showMin);
    // "hh:mm:ss", or "mm:ss" when `showHour` is false and there are no hours. Hours are not
    // capped; negative counts show as zero.
    static std::string getLetterTime(int32_t totalSeconds, bool showHour);
    // One count and one unit: "2day", or the count followed by the text of "common_hour",
    // "common_min" or "common_sec".
    static std::string getFormatTimeStr(int32_t seconds, const TextLookup& text);
    // The age of something as one count and a one-letter unit ("2d", "1h", "1m", "60s"), or
    // "0 seconds" for one second or less.
    static std::string GetFormattedTime(std::chrono::duration<double> ts);
};

}  // namespace tolvaro
