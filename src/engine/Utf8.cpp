/*
 * Counts, cuts and converts UTF-8. CodePoints and FirstCodePoints share one lead-byte test and
 * validate nothing, so their counts agree; ToUtf16 decodes strictly and gives up at the first
 * malformed sequence.
 */
#include "engine/Utf8.h"

#include <algorithm>

namespace tolvaro::utf8 {
namespace {

bool StartsCodePoint(char byte) {
    // Continuation bytes have the form 10xxxxxx: of C3 A9 only C3 counts.
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

}  // namespace

size_t CodePoints(std::string_view text) {
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), StartsCodePoint));
}

std::string_view FirstCodePoints(std::string_view text, size_t count) {
    size_t points = 0;
    // Cuts at the lead byte after the last one kept: with count 2, "aéb" is cut at i = 3. The
    // result is a view into the caller's text.
    for (size_t i = 0; i < text.size(); ++i)
        if (StartsCodePoint(text[i]) && points++ == count)
            return text.substr(0, i);
    return text;
}

std::optional<std::u16string> ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        char32_t cp = 0;
        if (lead < 0x80) {
            length = 1;
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            cp = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            cp = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            cp = lead & 0x07;
        } else {
            return std::nullopt;
        }
        // Checked before the continuation bytes are read, which could otherwise run past the end.
        if (i + length > text.size())
            return std::nullopt;
        for (int k = 1; k < length; ++k) {
            const auto cont = static_cast<unsigned char>(text[i + k]);
            if ((cont & 0xC0) != 0x80)
                return std::nullopt;
            cp = (cp << 6) | (cont & 0x3F);
        }
        // Smallest value that needs each length, indexed by length: C0 80 decodes to 0, below
        // 0x80, and is refused as overlong.
        static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kMinimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return std::nullopt;
        // Beyond 16 bits a surrogate pair is needed: 0x1F600 leaves 0xF600, which gives D83D and
        // DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += length;
    }
    return out;
}

}  // namespace tolvaro::utf8
