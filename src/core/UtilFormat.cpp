#include "core/Util.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace tolvaro {
namespace {

std::string Grouped(uint64_t magnitude) {
    std::string digits = std::to_string(magnitude);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

std::string GroupedSigned(int64_t num) {
    // The magnitude of INT64_MIN does not fit in int64, so negate in unsigned arithmetic.
    const uint64_t magnitude = num < 0 ? 0 - static_cast<uint64_t>(num) : num;
    return (num < 0 ? "-" : "") + Grouped(magnitude);
}

// `value` in units of 10^-decimals: the float is first taken to 7 significant decimal digits,
// then rounded half away from zero. Working on the decimal digits keeps 1.05 (held as
// 1.04999995f) rounding to 1.1 as the 7-digit text says it should.
uint64_t RoundedScaled(float value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6e", static_cast<double>(value));
    // text is "d.dddddde±XX": a 7-digit mantissa and a decimal exponent.
    uint64_t mantissa = 0;
    for (const char* p = text; *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            mantissa = mantissa * 10 + static_cast<uint64_t>(*p - '0');
    const int exponent = std::atoi(std::strchr(text, 'e') + 1);
    int shift = exponent - 6 + decimals;  // value * 10^decimals == mantissa * 10^shift
    if (shift >= 0) {
        while (shift-- > 0)
            mantissa *= 10;
        return mantissa;
    }
    uint64_t divisor = 1;
    while (shift++ < 0)
        divisor *= 10;
    return (mantissa + divisor / 2) / divisor;
}

// "0,#": no decimals, group separators.
std::string Whole(float value) {
    return Grouped(RoundedScaled(value, 0));
}

// "#.#": at most one decimal, none shown when it is zero.
std::string OneDecimal(float value) {
    const uint64_t tenths = RoundedScaled(value, 1);
    std::string out = std::to_string(tenths / 10);
    if (tenths % 10 != 0)
        out += "." + std::to_string(tenths % 10);
    return out;
}

}  // namespace

std::string Util::formatNumber(int64_t num) {
    const float value = static_cast<float>(num);
    if (num >= 10'000'000'000)
        return Whole(value / 1e9f) + "B";
    if (num >= 1'000'000'000)
        return OneDecimal(value / 1e9f) + "B";
    if (num >= 10'000'000)
        return Whole(value / 1e6f) + "M";
    if (num >= 1'000'000)
        return OneDecimal(value / 1e6f) + "M";
    if (num >= 10'000)
        return Whole(value / 1e3f) + "K";
    // Small and negative counts are shown exactly, without a detour through float.
    return GroupedSigned(num);
}

std::string Util::toThreeParts(int64_t num) {
    return GroupedSigned(num);
}

}  // namespace tolvaro
