/*
 * Checks spin results from three sides: parsing the server's node, matching a classic pay table
 * row against a line of symbols, and the text shown for a won item at a given bet. Doc supplies
 * the parsed JSON for the first two. The pay table test compares addresses, since CalculatePay
 * returns a reference and not a copy.
 */
#include "model/HSpinResult.h"

#include <gtest/gtest.h>
#include <boost/json.hpp>

namespace tolvaro {
namespace {

json::value Doc(std::string_view text) {
    auto v = json::Parse(text, "HSpinResultTest");
    EXPECT_TRUE(v) << text;
    return v ? *v : json::value();
}

// A missing node and a JSON null both give an empty optional, so callers need one check for the
// two cases.
TEST(HSpinResultTest, NullOrAbsentNodeGivesNoResult) {
    EXPECT_FALSE(HSpinResult::Parse(nullptr));
    json::value null = nullptr;
    EXPECT_FALSE(HSpinResult::Parse(&null));
}

TEST(HSpinResultTest, ClassicIndicesOnlyWhenSentAndTargetInfoKept) {
    json::value doc = Doc(R"({"item":{"itemType":4,"itemCount":1},"bet":2,
        "targetInfo":{"target":{"_id":"enemy"},"coins":7},"classicIndices":[[1,2],[3]]})");
    auto r = HSpinResult::Parse(&doc);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->item.itemType, ItemType::Attack);
    ASSERT_TRUE(r->targetInfo());
    EXPECT_EQ(r->targetInfo()->coins, 7);
    EXPECT_EQ(r->classicIndices, (std::vector<std::vector<int32_t>>{{1, 2}, {3}}));
    // The text has no reels id, and the accessor then gives 0.
    EXPECT_EQ(r->reelsId(), 0);
}

TEST(HClassicPayTableItemTest, CalculatePayByType) {
    const Item pay(ItemType::Coin, 50);
    struct Case {
        int type;
        std::vector<int32_t> symbols;
        std::vector<int32_t> line;
        bool pays;
    };
    // Type 0 compares position by position and treats 0 as a plain symbol. Type 1 ignores order
    // and lets 0 stand for anything, but each non-zero symbol needs a cell of its own: {5, 5, 0}
    // fails on {5, 9, 9} because that line has a single 5.
    const Case cases[] = {
        {0, {5, 6, 7}, {5, 6, 7}, true},  {0, {5, 6, 7}, {5, 7, 6}, false},  // order counts
        {0, {5, 0, 7}, {5, 6, 7}, false},  // no wildcard in exact order
        {0, {5, 6, 7}, {5, 6}, false},     // a short line never matches
        {1, {5, 0, 0}, {7, 5, 9}, true},  {1, {5, 0, 0}, {7, 8, 9}, false},
        {1, {5, 6, 7}, {7, 6, 5}, true},  {1, {5, 5, 0}, {5, 9, 9}, false},
        {2, {5, 6, 7}, {5, 6, 7}, false},  // unknown type
    };
    for (const Case& c : cases) {
        HClassicPayTableItem row;
        row.type = c.type;
        row.symbols = c.symbols;
        row.pay = pay;
        const Item& got = row.CalculatePay(c.line);
        // A match returns a reference to the row's own pay, so the row must outlive the result.
        // Without a match it is the shared ITEM_NONE, which makes the address enough to tell the
        // two apart.
        EXPECT_EQ(&got == &row.pay, c.pays) << "type " << c.type;
        if (!c.pays) {
            EXPECT_EQ(&got, &Item::ITEM_NONE);
        }
    }
}

TEST(HClassicPayTableItemTest, ParseReadsItsFourKeys) {
    auto row = HClassicPayTableItem::Parse(
        Doc(R"({"index":3,"type":1,"symbols":[100,0,0],"pay":{"itemType":2,"itemCount":4}})"));
    EXPECT_EQ(row.index, 3);
    EXPECT_EQ(row.type, 1);
    EXPECT_EQ(row.symbols, (std::vector<int32_t>{100, 0, 0}));
    EXPECT_EQ(row.pay.itemType, ItemType::Spins);
}

TEST(SpinResultTextTest, TextsByKindAndBet) {
    // The count is multiplied by the bet before formatting: 30000 * 3 gives 90,000 with a
    // thousands separator.
    EXPECT_EQ(Item(ItemType::Coin, 30000).DisplayText(3), "90,000");
    // rfind with position 0 can match at the start alone, so the result 0 means the text begins
    // with the number and a space.
    EXPECT_EQ(Item(ItemType::Shield, 1).DisplayText(1).rfind("1 ", 0), 0u);
    // One shield reads in the singular, more in the plural.
    EXPECT_NE(Item(ItemType::Shield, 1).DisplayText(1).substr(2),
              Item(ItemType::Shield, 1).DisplayText(2).substr(2));
    EXPECT_EQ(Item(ItemType::Spins, 5).DisplayText(2).rfind("10 ", 0), 0u);
    EXPECT_FALSE(Item(ItemType::Attack, 1).DisplayText(5).empty());
    // None and Gem have no slot text and give an empty string, unlike Attack, which has one.
    EXPECT_EQ(Item(ItemType::None, 1).DisplayText(5), "");
    EXPECT_EQ(Item(ItemType::Gem, 1).DisplayText(5), "");
}

}  // namespace
}  // namespace tolvaro
