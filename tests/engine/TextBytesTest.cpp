#include <gtest/gtest.h>

#include <array>

#include "engine/TextBytes.h"

namespace tolvaro {
namespace {

// Bundle and file names are matched by their lower-case form, so only A–Z may change: a byte
// of a UTF-8 sequence that a locale's tolower would touch must pass through as it is.
TEST(TextBytesTest, LowersOnlyAsciiLettersAndWritesTwoHexDigitsPerByte) {
    EXPECT_EQ(text::AsciiLower("Island/Reef_SLOT.bdl"), "island/reef_slot.bdl");
    EXPECT_EQ(text::AsciiLower("\xC3\x89t\xC3\xA9 Z@["), "\xC3\x89t\xC3\xA9 z@[");
    EXPECT_EQ(text::AsciiLower(""), "");

    const std::array<unsigned char, 5> bytes = {0x00, 0x0f, 0xab, 0x10, 0xff};
    EXPECT_EQ(text::HexLower(bytes), "000fab10ff");
    EXPECT_EQ(text::HexLower({}), "");
}

}  // namespace
}  // namespace tolvaro
