#pragma once

#include <concepts>
#include <span>
#include <string>
#include <string_view>

namespace tolvaro::text {

// The text with A–Z turned to a–z and every other byte kept: names of files, bundles, routes
// and keys compare without case this way, and UTF-8 passes through untouched.
std::string AsciiLower(std::string_view text);

// The bytes as lower-case hexadecimal, two digits each: digests, tokens and device ids.
std::string HexLower(std::span<const unsigned char> bytes);

// Whole numbers with "," between them, as id lists go into request keys and log lines: "3,7,9".
template <std::integral Number>
std::string CommaJoined(std::span<const Number> numbers) {
    std::string out;
    for (Number n : numbers)
        out += (out.empty() ? "" : ",") + std::to_string(n);
    return out;
}

}  // namespace tolvaro::text
