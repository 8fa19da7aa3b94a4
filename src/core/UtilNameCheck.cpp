/*
 * Checks names by converting UTF-8 to UTF-16 and scanning the code units for emoji sequences and
 * punctuation ranges. The public checks share the scans HasEmoji and HasPunctuation. Text that
 * cannot be converted gives false from each of them, so a false from containEmoj or
 * containPunctuation alone does not make a name valid.
 */
#include "core/Util.h"

#include "engine/Utf8.h"

#include <array>
#include <optional>
#include <vector>

namespace tolvaro {
namespace {

// Both ends are inclusive. A character above U+FFFF takes two ranges, one for each half of its
// surrogate pair.
struct Range {
    char16_t lo, hi;
};
using Pattern = std::vector<Range>;  // consecutive code units, each within its range

Range One(char16_t c) {
    return {c, c};
}

// Built once, on the first call. One match is enough for HasEmoji, so the order of the patterns
// does not change the answer. U+1F600, for example, is the pair D83D DE00 and matches the fourth
// pattern.
const std::vector<Pattern>& EmojiPatterns() {
    static const std::vector<Pattern> patterns = {
        {One(0xD83D), {0xDC00, 0xDE4F}, One(0x200D)},
        {One(0x2764), One(0xFE0F), One(0x200D)},
        {One(0xD83C), {0xDF00, 0xDFFF}},
        {One(0xD83D), {0xDC00, 0xDE4F}},
        {One(0xD83D), {0xDE80, 0xDEFF}},
        {One(0xD83C), {0xDC04, 0xDE51}},
        {One(0xD83E), {0xDD10, 0xDDC0}},
        {{0x0023, 0x0039}, One(0x20E3), One(0xFE0F)},
        {One(0x0020), One(0xFE0F)},
        {One(0x200D), {0x2600, 0x3299}, One(0xFE0F)},
        {{0x2600, 0x3299}, One(0xFE0F)},
        {{0x2194, 0x21AA}},
        {{0x231A, 0x25FF}},
        {{0x2600, 0x2B60}},
        {{0x3200, 0x3299}},
        {One(0x00A9)},
        {One(0x00AE)},
        {One(0x203C)},
        {One(0x2049)},
        {One(0x2122)},
        {One(0x2139)},
    };
    return patterns;
}

bool MatchesAt(const std::u16string& text, size_t at, const Pattern& pattern) {
    // Keeps the indexing below inside the text: a two-unit pattern cannot match at the last unit.
    if (at + pattern.size() > text.size())
        return false;
    for (size_t k = 0; k < pattern.size(); ++k)
        if (text[at + k] < pattern[k].lo || text[at + k] > pattern[k].hi)
            return false;
    return true;
}

bool IsPunctuation(char16_t c) {
    // The gaps at 0x27 and 0x2D let the apostrophe and the hyphen through, and the one from 0x30
    // to 0x39 the digits.
    static constexpr Range kRanges[] = {{0x21, 0x26}, {0x28, 0x2C}, {0x2E, 0x2F}, {0x3A, 0x40},
                                        {0x5B, 0x60}, {0x7B, 0x7E}, {0xA0, 0xBF}};
    for (const Range& r : kRanges)
        if (c >= r.lo && c <= r.hi)
            return true;
    return false;
}

bool HasEmoji(const std::u16string& units) {
    // Every unit is tried as a start, even the second half of a pair; no pattern begins with such
    // a half, so that adds no matches.
    for (size_t at = 0; at < units.size(); ++at)
        for (const Pattern& p : EmojiPatterns())
            if (MatchesAt(units, at, p))
                return true;
    return false;
}

bool HasPunctuation(const std::u16string& units) {
    for (char16_t c : units)
        if (IsPunctuation(c))
            return true;
    return false;
}

}  // namespace

bool Util::isValidName(std::string_view text) {
    auto units = utf8::ToUtf16(text);
    return units && !HasEmoji(*units) && !HasPunctuation(*units);
}

bool Util::containEmoj(std::string_view text) {
    auto units = utf8::ToUtf16(text);
    return units && HasEmoji(*units);
}

bool Util::containPunctuation(std::string_view text) {
    auto units = utf8::ToUtf16(text);
    return units && HasPunctuation(*units);
}

}  // namespace tolvaro
