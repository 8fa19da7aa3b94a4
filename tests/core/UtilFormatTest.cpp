#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "core/Util.h"

namespace tolvaro {
namespace {

struct NumberCase {
    int64_t num;
    const char* text;
};

TEST(UtilFormatTest, FormatNumberAtEachThreshold) {
    const NumberCase cases[] = {
        {0, "0"},
        {9999, "9,999"},
        {10'000, "10K"},
        {15'500, "16K"},  // the whole rows drop the decimal, rounding half away from zero
        {123'456, "123K"},
        {999'999, "1,000K"},  // rounds up to 1000 of its unit and keeps the unit
        {1'000'000, "1M"},
        {1'050'000, "1.1M"},  // 1.04999995f is 1.050000 at 7 digits
        {1'234'567, "1.2M"},
        {1'250'000, "1.3M"},
        {9'999'999, "10M"},
        {10'000'000, "10M"},
        {123'456'789, "123M"},
        {999'999'999, "1,000M"},  // becomes 1e9 as a float, but the row is chosen on the count
        {1'000'000'000, "1B"},
        {1'500'000'000, "1.5B"},
        {9'999'999'999, "10B"},
        {10'000'000'000, "10B"},
        {25'000'000'000, "25B"},
        {12'345'000'000'000, "12,345B"},
        {-5000, "-5,000"},
        {-1'234'567, "-1,234,567"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Util::formatNumber(c.num), c.text) << c.num;
}

TEST(UtilFormatTest, ToThreePartsGroupsEveryThreeDigits) {
    const NumberCase cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {1'234'567, "1,234,567"},
        {-1234, "-1,234"},
        {std::numeric_limits<int64_t>::max(), "9,223,372,036,854,775,807"},
        {std::numeric_limits<int64_t>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Util::toThreeParts(c.num), c.text) << c.num;
}

}  // namespace
}  // namespace tolvaro
