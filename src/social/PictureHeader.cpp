#include "social/PictureHeader.h"

#include <algorithm>
#include <cstdint>

namespace tolvaro {
namespace {

constexpr size_t kMaxHeaderBytes = 64 * 1024;
constexpr int kMaxSide = 16384;

uint32_t Big(std::string_view b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}

std::optional<PictureSize> Png(std::string_view b) {
    static constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
    if (b.size() < 24 || b.substr(0, 8) != kSignature || b.substr(12, 4) != "IHDR")
        return std::nullopt;
    return PictureSize{static_cast<int>(Big(b, 16, 4)), static_cast<int>(Big(b, 20, 4))};
}

std::optional<PictureSize> Jpeg(std::string_view b) {
    if (b.size() < 4 || static_cast<unsigned char>(b[0]) != 0xFF ||
        static_cast<unsigned char>(b[1]) != 0xD8)
        return std::nullopt;
    size_t at = 2;
    const size_t end = std::min(b.size(), kMaxHeaderBytes);
    while (at + 4 <= end) {
        if (static_cast<unsigned char>(b[at]) != 0xFF)
            return std::nullopt;
        const unsigned marker = static_cast<unsigned char>(b[at + 1]);
        const uint32_t length = Big(b, at + 2, 2);
        // Start-of-frame markers carry the size; C4, C8 and CC are not frames.
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 9 > end)
                return std::nullopt;
            return PictureSize{static_cast<int>(Big(b, at + 7, 2)),
                               static_cast<int>(Big(b, at + 5, 2))};
        }
        if (length < 2)
            return std::nullopt;
        at += 2 + length;
    }
    return std::nullopt;
}

}  // namespace

std::optional<PictureSize> ReadPictureSize(std::string_view bytes) {
    std::optional<PictureSize> size = Png(bytes);
    if (!size)
        size = Jpeg(bytes);
    // A header may announce no size (a JPEG whose height comes later) or one far beyond any
    // picture shown here; neither is a picture that can be kept.
    if (size && (size->width <= 0 || size->height <= 0 || size->width > kMaxSide ||
                 size->height > kMaxSide))
        return std::nullopt;
    return size;
}

}  // namespace tolvaro
