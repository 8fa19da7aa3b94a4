/*
 * Turns counts of seconds into short texts and millisecond stamps into UTC day numbers. The
 * clock-like texts go through Clock, which pads each part with AppendTwoDigits; the one-unit texts
 * test the units from the largest down. IsSameDay and getTomorrowTimestamp both build on
 * getDayByTs, so they agree on where a day ends.
 */
#include "core/TimeUtil.h"

#include <algorithm>
#include <initializer_list>

#include "engine/Time.h"

namespace tolvaro {
namespace {

// At least two digits, zero-padded. Written by hand: the countdowns on the HUD format their
// text every second, and the printf family costs several times what the digits need.
void AppendTwoDigits(std::string& out, int64_t part) {
    // Hours from getLetterTime can pass 99, where the digit arithmetic below would leave '0'..'9';
    // 100 is written out in full instead.
    if (part < 0 || part >= 100) {
        out += std::to_string(part);
        return;
    }
    out += static_cast<char>('0' + part / 10);
    out += static_cast<char>('0' + part % 10);
}

// "h:m:s" (or "m:s" without the hours), each part at least two digits.
std::string Clock(std::initializer_list<int64_t> parts) {
    std::string text;
    // Two digits and a colon for each part; a longer hour count merely makes the string grow.
    text.reserve(3 * parts.size());
    for (int64_t part : parts) {
        if (!text.empty())
            text += ':';
        AppendTwoDigits(text, part);
    }
    return text;
}

}  // namespace

int64_t TimeUtil::getTimeStamp() {
    return Time::nowMs();
}

int32_t TimeUtil::getDayByTs(int64_t ts) {
    return static_cast<int32_t>(ts / MILLISECS_PER_DAY);
}

bool TimeUtil::IsSameDay(int64_t t1, int64_t t2) {
    return getDayByTs(t1) == getDayByTs(t2);
}

int64_t TimeUtil::getTomorrowTimestamp(int64_t nowTime) {
    // Widened before the multiplication, since a present-day day number times 86,400,000 does not
    // fit in 32 bits. A stamp of 86,400,000 is day 1 and gives 172,800,000.
    return (static_cast<int64_t>(getDayByTs(nowTime)) + 1) * MILLISECS_PER_DAY;
}

int32_t TimeUtil::getSecondsLeftOfToday() {
    // The second modulo keeps the result in 0..86399 for a clock before 1970 too: second -1
    // becomes 86399, which leaves 1.
    const int64_t secondsToday = ((getTimeStamp() / 1000) % 86400 + 86400) % 86400;
    return static_cast<int32_t>(86400 - secondsToday);
}

std::string TimeUtil::second2String(int64_t seconds, bool showMin) {
    seconds = std::max<int64_t>(seconds, 0);
    const int64_t days = seconds / 86400;
    const int64_t rest = seconds % 86400;
    // 90000 seconds are 1 day with a rest of 3600, shown as "1d 1h"; minutes and seconds are
    // dropped.
    if (days >= 1)
        return std::to_string(days) + "d " + std::to_string(rest / 3600) + "h";
    if (!showMin)
        return Clock({rest / 3600, rest / 60 % 60, rest % 60});
    if (rest >= 3600)
        return "59:59";
    return Clock({rest / 60, rest % 60});
}

std::string TimeUtil::getLetterTime(int32_t totalSeconds, bool showHour) {
    const int64_t total = std::max<int32_t>(totalSeconds, 0);
    // 3725 seconds split into h = 1, m = 125 / 60 = 2 and s = 5, giving "01:02:05".
    const int64_t h = total / 3600;
    const int64_t m = (total - h * 3600) / 60;
    const int64_t s = total - h * 3600 - m * 60;
    if (!showHour && h == 0)
        return Clock({m, s});
    return Clock({h, m, s});
}

std::string TimeUtil::getFormatTimeStr(int32_t seconds, const TextLookup& text) {
    // Without a lookup the key itself serves as the unit word; calling an empty std::function
    // would throw.
    auto word = [&](std::string_view key) { return text ? text(key) : std::string(key); };
    // The comparisons are strict, so a count exactly on a limit stays in the smaller unit: 86400
    // shows as 24 hours and 60 as 60 seconds. Remainders are cut off, so 7300 shows as 2 hours.
    if (seconds > 86400)
        return std::to_string(seconds / 86400) + "day";
    if (seconds > 3600)
        return std::to_string(seconds / 3600) + word("common_hour");
    if (seconds > 60)
        return std::to_string(seconds / 60) + word("common_min");
    return std::to_string(seconds) + word("common_sec");
}

std::string TimeUtil::GetFormattedTime(std::chrono::duration<double> ts) {
    const double totalSeconds = ts.count();
    // Compares the fraction before cutting it: 90 seconds are 1.5 minutes and give "1m", while 60
    // are exactly 1 and fall through to "60s".
    if (totalSeconds / 86400 > 1)
        return std::to_string(static_cast<int64_t>(totalSeconds / 86400)) + "d";
    if (totalSeconds / 3600 > 1)
        return std::to_string(static_cast<int64_t>(totalSeconds / 3600)) + "h";
    if (totalSeconds / 60 > 1)
        return std::to_string(static_cast<int64_t>(totalSeconds / 60)) + "m";
    if (totalSeconds > 1)
        return std::to_string(static_cast<int64_t>(totalSeconds)) + "s";
    return "0 seconds";
}

}  // namespace tolvaro
