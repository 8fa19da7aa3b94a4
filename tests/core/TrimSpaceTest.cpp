/*
 * Checks that TrimSpace strips white space from both ends only: inner tabs stay, a blank text
 * becomes empty, and the bytes of accented UTF-8 letters are left whole.
 */
#include "core/TrimSpace.h"

#include <gtest/gtest.h>

namespace tolvaro {
namespace {

TEST(TrimSpaceTest, DropsTheWhiteSpaceAtBothEndsOnly) {
    struct Case {
        std::string_view text;
        std::string_view expected;
    };
    const Case cases[] = {
        {"", ""},
        {" \t\r\n\f\v", ""},
        {"Ann", "Ann"},
        {"  Ann Lee\r\n", "Ann Lee"},
        {"\tA\tB\t", "A\tB"},
        {"\xC3\xA9t\xC3\xA9 ", "\xC3\xA9t\xC3\xA9"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TrimSpace(c.text), c.expected) << '"' << c.text << '"';
}

}  // namespace
}  // namespace tolvaro
