/*
 * Builds lower-case and hexadecimal copies of bytes, with no state kept between calls.
 */
#include "engine/TextBytes.h"

#include <algorithm>
#include <iterator>

#include <boost/algorithm/hex.hpp>

namespace tolvaro::text {

std::string AsciiLower(std::string_view text) {
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(), [](char c) {
        // A range test instead of std::tolower keeps the locale out and leaves UTF-8 bytes as they
        // are.
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return lower;
}

std::string HexLower(std::span<const unsigned char> bytes) {
    std::string hex;
    hex.reserve(bytes.size() * 2);
    boost::algorithm::hex_lower(bytes.begin(), bytes.end(), std::back_inserter(hex));
    return hex;
}

}  // namespace tolvaro::text
