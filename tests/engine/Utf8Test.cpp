/*
 * Runs tables of short byte strings through the code point counter, the cutter and the UTF-16
 * converter. Counting and cutting accept malformed bytes, while conversion returns no value for
 * them.
 */
#include <gtest/gtest.h>

#include "engine/Utf8.h"

namespace tolvaro {
namespace {

TEST(Utf8Test, CountsAndCutsByCodePointNeverInsideASequence) {
    struct Case {
        const char* text;
        size_t points;
        // A number of code points, not bytes; asking for 5 of "abc" gives back the whole text.
        size_t cut;
        const char* first;
    };
    const Case cases[] = {
        {"", 0, 3, ""},
        {"abc", 3, 2, "ab"},
        {"abc", 3, 5, "abc"},
        {"\xC3\xA9t\xC3\xA9", 3, 1, "\xC3\xA9"},             // é t é
        {"\xE6\x97\xA5\xE6\x9C\xAC", 2, 1, "\xE6\x97\xA5"},  // two CJK characters
        {"a\xF0\x9F\x98\x80"
         "b",
         3, 2, "a\xF0\x9F\x98\x80"},  // an emoji outside the BMP
        {"\xFF\xFE", 2, 1, "\xFF"},   // malformed bytes count one each
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(utf8::CodePoints(c.text), c.points);
        EXPECT_EQ(utf8::FirstCodePoints(c.text, c.cut), c.first);
    }
}

TEST(Utf8Test, ConvertsWellFormedTextToUtf16AndRefusesTheRest) {
    EXPECT_EQ(utf8::ToUtf16("a\xC3\xA9"), std::u16string(u"a\u00E9"));
    EXPECT_EQ(utf8::ToUtf16("\xF0\x9F\x98\x80"), std::u16string(u"\U0001F600"));
    // In order: a sequence cut short, an overlong form, an encoded surrogate, a value above
    // U+10FFFF and a lone continuation byte.
    for (const char* bad : {"\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\x80"})
        EXPECT_FALSE(utf8::ToUtf16(bad).has_value()) << testing::PrintToString(bad);
}

}  // namespace
}  // namespace tolvaro
