/*
 * Runs Util's name, punctuation, version, digest, float and random helpers over small inputs with
 * known results. The table tests loop over their rows with EXPECT checks, so one bad row does not
 * hide the ones after it, and the failing text is printed. The helpers are called without any
 * set-up; the one piece of shared state is the error counter in Log, which is cleared before it is
 * counted.
 */
#include "core/Util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "engine/Log.h"

namespace tolvaro {
namespace {

// Apart from the two broken byte sequences, the refused rows begin with a valid letter, so a check
// of the first character alone would let them through.
TEST(UtilNameTest, ValidNames) {
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"Anna", true},
        {"José Müller", true},      // accented letters
        {"O'Brien-Smith 2", true},  // apostrophe, hyphen, digit, space
        {"Łukasz", true},
        {"张伟", true},
        {"snake_case", false},
        {"Mr.X", false},
        {"Hi!", false},
        {"a\u00A0b", false},  // no-break space
        {"fun\u00BF", false},
        {"sun\u2600", false},
        {"heart\u2764\uFE0F", false},
        {"grin\U0001F600", false},
        {"rocket\U0001F680", false},
        {"\xC3", false},      // truncated UTF-8
        {"\xC0\xAF", false},  // overlong "/"
    };
    for (const auto& c : cases)
        EXPECT_EQ(Util::isValidName(c.text), c.valid) << c.text;
}

// The refused rows sit right beside accepted ones: U+1F004 counts as an emoji and U+1F003 does
// not, so a range that is one too wide fails here.
TEST(UtilNameTest, EmojiAndPunctuationTests) {
    EXPECT_TRUE(Util::containEmoj("\u2600"));
    EXPECT_TRUE(Util::containEmoj("1\u20E3\uFE0F"));  // keycap
    EXPECT_TRUE(Util::containEmoj("\u00A9 2026"));
    EXPECT_TRUE(Util::containEmoj("\U0001F914"));  // U+D83E U+DD14
    EXPECT_TRUE(Util::containEmoj("\U0001F004"));  // U+D83C U+DC04
    EXPECT_FALSE(Util::containEmoj("Plain Latin letters"));
    EXPECT_FALSE(Util::containEmoj("1\u20E3"));     // no variation selector
    EXPECT_FALSE(Util::containEmoj("\U0001F003"));  // just below the mahjong range

    EXPECT_TRUE(Util::containPunctuation("a_b"));
    EXPECT_TRUE(Util::containPunctuation("~"));
    // Apostrophe and hyphen do not count as punctuation, in step with the name rule above that
    // accepts "O'Brien-Smith 2".
    EXPECT_FALSE(Util::containPunctuation("it's-fine"));
    EXPECT_FALSE(Util::containPunctuation("\u00C0"));  // just above the range
}

// Parts compare as numbers, not as text: 10 beats 9 in "1.10" against "1.9", and "0.50" equals
// "0.050" because both second parts are 50. When the shared parts are equal, the version with more
// parts is the greater, even if the extra part is 0.
TEST(UtilTest, CompareVersion) {
    const struct {
        const char* a;
        const char* b;
        int result;
    } cases[] = {
        {"1.10", "1.9", 1},  {"1.9", "1.10", -1}, {"2.0", "2.0", 0},    {"1.2", "1.2.0", -1},
        {"1.2.0", "1.2", 1}, {"10", "9", 1},      {"1.2.3", "1.3", -1}, {"0.50", "0.050", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Util::compareVersion(c.a, c.b), c.result) << c.a << " vs " << c.b;
}

// A part that is no number counts as 0 and logs one error. "1..2" against "1.1" therefore compares
// 0 with 1 in the second place and gives -1.
TEST(UtilTest, CompareVersionReportsPartsThatAreNoNumbers) {
    Log::ResetErrorCount();
    EXPECT_EQ(Util::compareVersion("1.x", "1.0"), 0);
    EXPECT_EQ(Util::compareVersion("1..2", "1.1"), -1);
    EXPECT_EQ(Util::compareVersion("", "0"), 0);
    EXPECT_EQ(Log::ErrorCount(), 3);
}

TEST(UtilTest, Md5OfKnownTexts) {
    EXPECT_EQ(Util::getMd5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Util::getMd5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Util::getMd5("The quick brown fox jumps over the lazy dog"),
              "9e107d9d372bb6826bd81d3542a419d6");
    EXPECT_EQ(Util::getMd5("\u00E9"), "66ddcd97cfdeabb2f6fb8a999b4bc76f");  // UTF-8 bytes C3 A9
}

// The comparison has no tolerance: even the nearest neighbour of 1.0f is different. Both zeros are
// equal and NaN differs from itself, as with the plain == operator.
TEST(UtilTest, IsFloatEqualOnlyForEqualValues) {
    EXPECT_TRUE(Util::isFloatEqual(0.5f, 0.5f));
    EXPECT_TRUE(Util::isFloatEqual(0.0f, -0.0f));
    EXPECT_FALSE(Util::isFloatEqual(1.0f, std::nextafter(1.0f, 2.0f)));
    EXPECT_FALSE(Util::isFloatEqual(0.0f, std::numeric_limits<float>::denorm_min()));
    EXPECT_FALSE(Util::isFloatEqual(NAN, NAN));
}

// The upper bound is exclusive, so the range 3 to 6 holds three values. With even draws, 200
// rounds miss one of them with a chance far too small to matter.
TEST(UtilTest, RandomDrawsStayInRangeAndAvoidTheLastValue) {
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        const int v = Util::getRandomNum(3, 6);
        EXPECT_GE(v, 3);
        EXPECT_LT(v, 6);
        seen.insert(v);
        EXPECT_NE(Util::getRandomNumNoRepeating(0, 2, 1), 1);
    }
    EXPECT_EQ(seen.size(), 3u);
    // An empty or reversed range gives back its lower bound.
    EXPECT_EQ(Util::getRandomNum(5, 5), 5);
    EXPECT_EQ(Util::getRandomNum(5, 2), 5);
    // Nothing else to draw: the one value comes back instead of looping for ever.
    EXPECT_EQ(Util::getRandomNumNoRepeating(4, 5, 4), 4);
    EXPECT_EQ(Util::getRandomNumNoRepeating(4, 4, 4), 4);
}

}  // namespace
}  // namespace tolvaro
