/*
 * Checks how price texts and amounts are turned into whole cents, how a crossed-out price is
 * worked out from a localized price, and how the discount badge is written. Tables of inputs and
 * expected results drive the first two, and each failure prints the input that caused it.
 */
#include "store/PriceText.h"

#include <gtest/gtest.h>

#include <limits>

namespace tolvaro {
namespace {

// Binary doubles fall just beside many decimal amounts: 0.29 * 100 is 28.999999999999996, which
// plain truncation would turn into 28 cents.
TEST(PriceTextTest, AmountsBecomeWholeCentsWithoutLosingOne) {
    struct Case {
        double amount;
        int64_t cents;
    } cases[] = {
        {4.99, 499}, {0.29, 29}, {19.99, 1999}, {9.99, 999},
        {0.07, 7},   {99, 9900}, {0, 0},        {-0.99, -99},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PriceText::ToCents(c.amount), c.cents) << c.amount;
    // Amounts that no count of cents can hold, not-a-number and values beyond 64 bits, give 0.
    EXPECT_EQ(PriceText::ToCents(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(PriceText::ToCents(1e300), 0);
}

// Without a third argument the price is multiplied by eight: 499 cents become 3992, written
// "US$39.92". Digits are grouped anew, so "1.299,00" grows to "10.392,00", and the number of
// decimals stays, so "CHF 5.5" gives "CHF 44.0". A text without an amount, or zero cents, gives no
// price.
TEST(PriceTextTest, TheCrossedOutPriceKeepsTheLocalesWritingOfTheAmount) {
    // A hex escape swallows the hex digits after it, so those literals are split before the next
    // digits.
    struct Case {
        const char* text;
        int64_t cents;
        std::optional<std::string> origin;
    } cases[] = {
        {"US$4.99", 499, "US$39.92"},
        {"$0.99", 99, "$7.92"},
        {"4,99 €", 499, "39,92 €"},
        {"1.299,00 ₫", 129900, "10.392,00 ₫"},
        {"₹1,299.00", 129900, "₹10,392.00"},
        {"Rs. 99", 9900, "Rs. 792"},
        {"¥1,200", 120000, "¥9,600"},
        {"1.200 Ft", 120000, "9.600 Ft"},
        {"1 299,00 ₽", 129900, "10 392,00 ₽"},
        {"1\xC2\xA0"
         "299,00 ₽",
         129900,
         "10\xC2\xA0"
         "392,00 ₽"},
        {"1\xE2\x80\xAF"
         "299 €",
         129900,
         "10\xE2\x80\xAF"
         "392 €"},
        {"12 345 678 ₸", 1234567800, "98 765 424 ₸"},
        {"99 ₽", 9900, "792 ₽"},
        {"CHF 5.5", 550, "CHF 44.0"},
        {"Free", 499, std::nullopt},
        {"", 499, std::nullopt},
        {"$4.99", 0, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PriceText::OriginPrice(c.text, c.cents), c.origin) << c.text;
    EXPECT_EQ(PriceText::OriginPrice("$1.00", 100, 3), "$3.00");
}

// The point in "Rs." belongs to the prefix, not to the number. Where both marks occur, the last
// one, here the comma, is the decimal mark.
TEST(PriceTextTest, AmountsAreFoundBetweenTheirCurrencyTexts) {
    const auto rs = PriceText::ParseAmount("Rs. 99");
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->prefix, "Rs. ");
    EXPECT_EQ(rs->decimals, 0);
    EXPECT_EQ(rs->groupMark, "");
    const auto euro = PriceText::ParseAmount("12.345,6 EUR");
    ASSERT_TRUE(euro);
    EXPECT_EQ(euro->decimalMark, ',');
    EXPECT_EQ(euro->groupMark, ".");
    EXPECT_EQ(euro->decimals, 1);
    EXPECT_EQ(euro->suffix, " EUR");
    EXPECT_FALSE(PriceText::ParseAmount("no price"));
}

TEST(PriceTextTest, DiscountBadgesCarryTheirSign) {
    EXPECT_EQ(PriceText::DiscountLabel(25), "-25%");
    EXPECT_EQ(PriceText::DiscountLabel(100), "-100%");
    EXPECT_EQ(PriceText::DiscountLabel(0), "");
    EXPECT_EQ(PriceText::DiscountLabel(-5), "");
}

}  // namespace
}  // namespace tolvaro
