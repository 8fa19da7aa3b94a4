#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tolvaro {

// Prices as offers show them. Amounts are kept in whole cents so that no price loses a cent
// to floating point, and a price text is read with the decimal mark its own locale uses.
namespace PriceText {

// Cents of an amount in currency units, rounded to the nearest cent: 4.99 gives 499.
int64_t ToCents(double amount);

// The amount written in a price text, split into what surrounds it. "US$4.99", "4,99 €",
// "1.299,00 ₫", "₹1,299.00", "1 299,00 ₽" and "Rs. 99" are all read; the dot of "Rs." is not
// part of the amount. A mark followed by exactly three digits groups thousands; followed by one
// or two digits it is the decimal mark. A space, no-break space or narrow no-break space between
// digits, followed by exactly three, groups thousands too. None when the text holds no digit.
struct Amount {
    std::string prefix;
    std::string suffix;
    int decimals = 0;        // digits after the decimal mark as written
    char decimalMark = '.';  // '.' or ','
    std::string groupMark;   // empty when the text groups no thousands
};
std::optional<Amount> ParseAmount(std::string_view priceText);

// `cents` written in the style `like` was read with: its decimal mark, its number of decimals
// (rounded half up to them) and its thousands mark when it had one.
std::string FormatCents(int64_t cents, const Amount& like);

// The crossed-out price beside an offer: the price text with its amount replaced by `cents`
// times `factor`. None when the text holds no amount (the label keeps its template text) or
// the price is not positive.
std::optional<std::string> OriginPrice(std::string_view priceText, int64_t cents, int factor = 8);

// A discount badge: 25 gives "-25%"; 0 or less gives an empty text.
std::string DiscountLabel(int32_t percent);

}  // namespace PriceText
}  // namespace tolvaro
