/*
 * Reads the style of a price text and writes other amounts in it. ParseAmount keeps the text
 * around the number, its marks and its count of decimals, but not its value; FormatCents writes a
 * cent amount with them, and OriginPrice puts the result back between the same prefix and suffix.
 * The functions share no state.
 */
#include "store/PriceText.h"

#include <cctype>
#include <cmath>
#include <limits>

namespace tolvaro::PriceText {
namespace {

bool IsDigit(char c) {
    // The cast is needed because isdigit is undefined for negative values, which the bytes of a
    // sign such as "€" have where char is signed.
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

bool IsMark(char c) {
    return c == '.' || c == ',';
}

// The spaces locales put between groups of thousands: a space, a no-break space and a narrow
// no-break space ("1 299,00 ₽", "1\u202F299,00 €").
constexpr std::string_view kSpaceGroups[] = {" ", "\xC2\xA0", "\xE2\x80\xAF"};

// The length of a space group mark at `at` that stands between digits and is followed by
// exactly three digits, else 0.
size_t SpaceGroupAt(std::string_view text, size_t at) {
    // Gives the mark's length in bytes, 1 to 3. In "1 299" the space at 1 counts; in "1 29" and "1
    // 2995" it does not. The digit before the mark is not tested here: ParseAmount only asks after
    // it has read one.
    for (std::string_view space : kSpaceGroups) {
        if (text.substr(at, space.size()) != space)
            continue;
        const size_t digits = at + space.size();
        size_t n = 0;
        while (digits + n < text.size() && IsDigit(text[digits + n]))
            ++n;
        return n == 3 ? space.size() : 0;
    }
    return 0;
}

}  // namespace

int64_t ToCents(double amount) {
    if (!std::isfinite(amount))
        return 0;
    // Rounding comes before the cast, which cuts off: 0.29 * 100 is slightly below 29 and would
    // become 28.
    const double cents = std::round(amount * 100.0);
    // Half the maximum becomes 2^62 as a double, which the cast can hold; the full maximum would
    // round up to 2^63, which it cannot. Amounts beyond the limit give 0 and are not clamped.
    constexpr double kMax = static_cast<double>(std::numeric_limits<int64_t>::max() / 2);
    if (cents > kMax || cents < -kMax)
        return 0;
    return static_cast<int64_t>(cents);
}

std::optional<Amount> ParseAmount(std::string_view text) {
    size_t begin = 0;
    while (begin < text.size() && !IsDigit(text[begin]))
        ++begin;
    if (begin == text.size())
        return std::nullopt;
    // Digits and single marks between digits; a mark not followed by a digit ends the amount. A
    // space between digit groups belongs to the amount and is kept as its thousands mark.
    size_t end = begin;
    std::string spaceGroup;
    std::string number;
    while (end < text.size()) {
        if (IsDigit(text[end])) {
            number += text[end++];
        } else if (IsMark(text[end]) && end + 1 < text.size() && IsDigit(text[end + 1])) {
            number += text[end++];
        } else if (const size_t space = SpaceGroupAt(text, end)) {
            spaceGroup = std::string(text.substr(end, space));
            end += space;
        } else {
            break;
        }
    }
    // For "1 299,00 ₽" the loop leaves number "1299,00", spaceGroup " " and suffix " ₽", as the
    // last space has no three digits after it.
    Amount a;
    a.prefix = std::string(text.substr(0, begin));
    a.suffix = std::string(text.substr(end));
    a.groupMark = spaceGroup;
    const size_t lastMark = number.find_last_of(".,");
    if (lastMark != std::string_view::npos) {
        const size_t after = number.size() - lastMark - 1;
        const char mark = number[lastMark];
        // Three digits after the last mark mean thousands only if no space grouped them already:
        // "1 299,000" is read with three decimals. In "1,299.00" two digits follow the dot, so it
        // is the decimal mark and the earlier comma the thousands mark.
        if (after == 3 && spaceGroup.empty()) {
            // "1.299", "12,345,678": the mark groups thousands; the amount has no decimals.
            a.groupMark = std::string(1, mark);
            a.decimalMark = mark == '.' ? ',' : '.';
        } else {
            a.decimalMark = mark;
            a.decimals = static_cast<int>(after);
            const size_t group = number.find_first_of(".,");
            if (group < lastMark)
                a.groupMark = std::string(1, number[group]);
        }
    }
    return a;
}

std::string FormatCents(int64_t cents, const Amount& like) {
    const bool negative = cents < 0;
    // Adding 1 before the negation keeps the smallest int64_t from overflowing: -500 goes through
    // 499 to 500.
    const uint64_t magnitude =
        negative ? static_cast<uint64_t>(-(cents + 1)) + 1 : static_cast<uint64_t>(cents);
    uint64_t whole = magnitude / 100;
    uint64_t fraction = magnitude % 100;
    std::string frac;
    if (like.decimals <= 0) {
        if (fraction >= 50)
            ++whole;
    } else if (like.decimals == 1) {
        // Rounding can carry into the whole part: 1296 cents give (96 + 5) / 10 = 10 tenths, so
        // the result is "13.0".
        const uint64_t tenths = (fraction + 5) / 10;
        if (tenths == 10)
            ++whole;
        frac = std::to_string(tenths % 10);
    } else {
        // Cents hold two decimals, and further ones are filled with zeros: 1299 with three
        // decimals ends in "990".
        frac = std::string(1, static_cast<char>('0' + fraction / 10)) +
               static_cast<char>('0' + fraction % 10) +
               std::string(static_cast<size_t>(like.decimals - 2), '0');
    }
    std::string digits = std::to_string(whole);
    // Works from the right, so an inserted mark does not shift the places still to come: "1234567"
    // becomes "1234,567", then "1,234,567". The sign is added afterwards, or "-123" would get a
    // mark after the minus.
    if (!like.groupMark.empty())
        for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
            digits.insert(static_cast<size_t>(i), like.groupMark);
    std::string out = negative ? "-" + digits : digits;
    if (!frac.empty())
        out += like.decimalMark + frac;
    return out;
}

std::optional<std::string> OriginPrice(std::string_view priceText, int64_t cents, int factor) {
    // The division tests for overflow before the product is formed.
    if (cents <= 0 || factor <= 0 || cents > std::numeric_limits<int64_t>::max() / factor)
        return std::nullopt;
    const std::optional<Amount> amount = ParseAmount(priceText);
    if (!amount)
        return std::nullopt;
    // "US$4.99" with 499 cents and factor 8 gives "US$39.92". The number in the text lends only
    // its style; the value comes from `cents`.
    return amount->prefix + FormatCents(cents * factor, *amount) + amount->suffix;
}

std::string DiscountLabel(int32_t percent) {
    if (percent <= 0)
        return {};
    return "-" + std::to_string(percent) + "%";
}

}  // namespace tolvaro::PriceText
