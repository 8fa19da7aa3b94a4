#include "social/PictureHeader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace tolvaro {
namespace {

std::string PngHeader(uint32_t w, uint32_t h) {
    std::string b("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (uint32_t v : {w, h})
        for (int s = 24; s >= 0; s -= 8)
            b += static_cast<char>((v >> s) & 0xFF);
    return b + std::string(8, '\0');
}

std::string JpegFrame(uint16_t w, uint16_t h) {
    std::string b("\xFF\xD8\xFF\xC0\x00\x11\x08", 7);
    for (uint16_t v : {h, w}) {
        b += static_cast<char>(v >> 8);
        b += static_cast<char>(v & 0xFF);
    }
    return b;
}

// A picture is kept only with a size it can be shown at: none, a side of 0 (a JPEG whose height
// comes later) or a side that does not fit the screen's counts is no picture.
TEST(PictureHeader, OnlySizesThatCanBeShownAreRead) {
    struct Case {
        std::string bytes;
        bool read;
    };
    const Case cases[] = {
        {PngHeader(80, 64), true},
        {PngHeader(16384, 1), true},
        {PngHeader(0, 64), false},
        {PngHeader(80, 0), false},
        {PngHeader(16385, 64), false},
        {PngHeader(0x80000000u, 64), false},  // would read as a negative width
        {PngHeader(0xFFFFFFFFu, 0xFFFFFFFFu), false},
        {JpegFrame(96, 80), true},
        {JpegFrame(96, 0), false},
        {JpegFrame(0, 80), false},
        {JpegFrame(65535, 80), false},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(ReadPictureSize(cases[i].bytes).has_value(), cases[i].read) << "case " << i;
    auto size = ReadPictureSize(JpegFrame(96, 80));
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 96);
    EXPECT_EQ(size->height, 80);
}

}  // namespace
}  // namespace tolvaro
