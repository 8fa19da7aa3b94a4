/*
 * Checks the helpers that turn JSON members into typed lists, along with the null-tolerant
 * emptiness tests and searches. Conversions keep three outcomes apart: a missing key is an empty
 * list, a null or a wrong type is no list, and a bad element inside a good array is logged while
 * the rest is kept. The error counter is reset just before the steps whose logging is counted.
 */
#include "core/CommonExtensionMethods.h"

#include <gtest/gtest.h>
#include <boost/json.hpp>

#include "engine/Json.h"
#include "engine/Log.h"
#include "model/Item.h"

namespace tolvaro {
namespace {

using CEM = CommonExtensionMethods;

// Text that does not parse gives an empty object, so a typing mistake in a test shows up as
// missing keys.
json::object Doc(const char* text) {
    auto v = json::Parse(text, "Test");
    return v ? v->as_object() : json::object{};
}

// Callers can tell "not sent" from "sent as null": the first yields an empty list, the second an
// empty optional.
TEST(CommonExtensionMethodsTest, AbsentIsEmptyAndNullIsNone) {
    const auto doc = Doc(R"({"n":null,"a":[1,2,3],"o":{"k":1}})");
    auto absent = CEM::ToArray<int32_t>(doc, "missing", "Test");
    ASSERT_TRUE(absent);
    EXPECT_TRUE(absent->empty());
    EXPECT_FALSE(CEM::ToArray<int32_t>(doc, "n", "Test"));
    EXPECT_EQ(CEM::ToArray<int32_t>(doc, "a", "Test"), (std::vector<int32_t>{1, 2, 3}));

    Log::ResetErrorCount();
    EXPECT_FALSE(CEM::ToArray<int32_t>(doc, "o", "Test"));  // not an array: logged
    EXPECT_EQ(Log::ErrorCount(), 1);

    // Only an object can hold a key. A null pointer, a JSON null and an array all answer false
    // instead of failing.
    EXPECT_TRUE(CEM::existKey(doc.if_contains("o"), "k"));
    EXPECT_FALSE(CEM::existKey(doc.if_contains("o"), "x"));
    EXPECT_FALSE(CEM::existKey(doc.if_contains("n"), "k"));
    EXPECT_FALSE(CEM::existKey(doc.if_contains("a"), "k"));
    EXPECT_FALSE(CEM::existKey(nullptr, "k"));
    EXPECT_TRUE(CEM::isNullOrEmpty(static_cast<const json::array*>(nullptr)));
    EXPECT_FALSE(CEM::isNullOrEmpty(doc.at("a").if_array()));
}

TEST(CommonExtensionMethodsTest, ElementsByType) {
    const auto doc = Doc(R"({"l":[9007199254740993,2.0],"f":[1.5,2],"s":["x","y"],
        "items":[{"itemType":2,"itemCount":5},{"itemType":0,"itemCount":7}],
        "grid":[[1,2],[3]],"nested":[[{"itemType":8,"itemCount":1}],[]]})");
    // 9007199254740993 is 2^53 + 1, which a double cannot hold; reading it through one would give
    // ...992. The 2.0 shows that a whole number written as a fraction is still accepted.
    EXPECT_EQ(CEM::ToArray<int64_t>(doc, "l", "Test"), (std::vector<int64_t>{9007199254740993, 2}));
    EXPECT_EQ(CEM::ToArray<float>(doc, "f", "Test"), (std::vector<float>{1.5f, 2.0f}));
    EXPECT_EQ(CEM::ToList<std::string>(doc, "s", "Test"), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(CEM::ToArray<Item>(doc, "items", "Test"),
              (std::vector<Item>{Item(ItemType::Spins, 5), Item(ItemType::Coin, 7)}));
    EXPECT_EQ(CEM::ToArray<std::vector<int32_t>>(doc, "grid", "Test"),
              (std::vector<std::vector<int32_t>>{{1, 2}, {3}}));
    // The empty inner list stays as an entry, so outer positions still match the document.
    auto nested = CEM::ToArray<std::vector<Item>>(doc, "nested", "Test");
    ASSERT_TRUE(nested);
    ASSERT_EQ(nested->size(), 2u);
    EXPECT_EQ((*nested)[0], (std::vector<Item>{Item(ItemType::Gem, 1)}));
    EXPECT_TRUE((*nested)[1].empty());
}

TEST(CommonExtensionMethodsTest, BadElementsAreLogged) {
    const auto doc = Doc(R"({"i":[1,"two",3.5,4],"items":[{"itemType":2,"itemCount":1},5,null]})");
    Log::ResetErrorCount();
    // Numbers keep their positions; unusable records are left out.
    EXPECT_EQ(CEM::ToArray<int32_t>(doc, "i", "Test"), (std::vector<int32_t>{1, 0, 0, 4}));
    EXPECT_EQ(Log::ErrorCount(), 2);
    EXPECT_EQ(CEM::ToArray<Item>(doc, "items", "Test"),
              (std::vector<Item>{Item(ItemType::Spins, 1)}));
    // The counter was not reset after the numbers, so 3 means at least one new error for the
    // records 5 and null.
    EXPECT_GE(Log::ErrorCount(), 3);
}

TEST(CommonExtensionMethodsTest, NullTestsAndSearches) {
    EXPECT_TRUE(CEM::IsNullOrEmpty(std::optional<std::string>{}));
    EXPECT_TRUE(CEM::IsNullOrEmpty(std::optional<std::string>{""}));
    EXPECT_FALSE(CEM::IsNullOrEmpty(std::optional<std::string>{"a"}));
    EXPECT_TRUE(CEM::IsNullOrEmpty(std::optional<std::vector<int>>{}));
    EXPECT_TRUE(CEM::IsNullOrEmpty(static_cast<const std::vector<int>*>(nullptr)));

    const std::vector<int> v = {1, 4, 6, 9};
    // The first match in order is returned, 4 and not 6; without a match the result is empty.
    EXPECT_EQ(CEM::ToFind(v, [](int x) { return x % 2 == 0; }), 4);
    EXPECT_FALSE(CEM::ToFind(v, [](int x) { return x > 10; }));
    EXPECT_EQ(CEM::ToFindAll(v, [](int x) { return x % 2 == 0; }), (std::vector<int>{4, 6}));
}

}  // namespace
}  // namespace tolvaro
