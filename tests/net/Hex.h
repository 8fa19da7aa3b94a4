/*
 * Turns hex text into bytes and back, and builds byte vectors, so that tests can write packages as
 * readable literals.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tolvaro::testing {

// "0a 0c ff" or "0a0cff" to bytes, and back (lower case, no spaces).
inline std::vector<uint8_t> FromHex(std::string_view hex) {
    std::vector<uint8_t> out;
    int high = -1;
    for (char c : hex) {
        int v = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
        // Characters that are not hex digits are skipped without ending a pair, so "0 a" gives the
        // same single byte as "0a".
        if (v < 0)
            continue;
        // high holds the first digit of a pair, or -1 between pairs: for "0c" it becomes 0, then 0
        // * 16 + 12 gives 12.
        if (high < 0) {
            high = v;
        } else {
            out.push_back(static_cast<uint8_t>(high * 16 + v));
            high = -1;
        }
    }
    return out;
}

inline std::string ToHex(const std::vector<uint8_t>& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (uint8_t b : bytes) {
        // The high half comes first: 10 gives digits[0] and digits[10], the text "0a".
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}

// The first vector is taken by value, so the caller's own copy stays as it was.
inline std::vector<uint8_t> Concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline std::vector<uint8_t> BytesOf(std::string_view text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

}  // namespace tolvaro::testing
