#include "engine/Json.h"

#include <gtest/gtest.h>
#include <boost/json.hpp>

#include <string>
#include <string_view>
#include <type_traits>

#include "engine/Log.h"

namespace tolvaro::json {
namespace {

// A reader points into what it reads: it takes a named object or value, never one that dies at
// the end of the statement.
static_assert(std::is_constructible_v<Reader, const object&, std::string_view>);
static_assert(std::is_constructible_v<Reader, const value&, std::string_view>);
static_assert(!std::is_constructible_v<Reader, object, std::string_view>);
static_assert(!std::is_constructible_v<Reader, value, std::string_view>);
static_assert(!std::is_constructible_v<Reader, const object&&, std::string_view>);

TEST(JsonReaderTest, ReadsKindsAndDefaults) {
    auto doc = Parse(R"({"i":5,"big":9007199254740993,"d":2.0,"f":2.5,"s":"x","b":true,"n":null,
                         "flag":1,"o":{"k":1},"a":[1,2],"u":18446744073709551615})",
                     "JsonTest");
    ASSERT_TRUE(doc);
    Reader r(*doc, "JsonTest");
    Log::ResetErrorCount();
    EXPECT_EQ(r.Int("i"), 5);
    EXPECT_EQ(r.Int("big"), 9007199254740993);
    EXPECT_EQ(r.Int("d"), 2);           // whole double accepted as a count
    EXPECT_EQ(r.Int("missing", 7), 7);  // absent: default, silent
    EXPECT_EQ(r.Int("n", 7), 7);        // null: default, silent
    EXPECT_EQ(Log::ErrorCount(), 0);

    EXPECT_EQ(r.Int("f", -1), -1);  // fraction: wrong kind
    EXPECT_EQ(r.Int("s", -1), -1);
    EXPECT_EQ(r.Int("u", -1), -1);  // beyond int64
    EXPECT_EQ(Log::ErrorCount(), 3);

    EXPECT_DOUBLE_EQ(r.Double("f"), 2.5);
    EXPECT_DOUBLE_EQ(r.Double("i"), 5.0);
    EXPECT_EQ(r.String("s"), "x");
    EXPECT_EQ(r.String("i", "def"), "def");
    EXPECT_TRUE(r.Bool("b"));
    EXPECT_TRUE(r.Bool("flag"));
    EXPECT_FALSE(r.Bool("i"));  // 5 is no flag
    ASSERT_NE(r.Object("o"), nullptr);
    EXPECT_EQ(r.Object("a"), nullptr);
    ASSERT_NE(r.Array("a"), nullptr);
    EXPECT_EQ(r.Array("a")->size(), 2u);
    EXPECT_TRUE(r.Has("n"));
    EXPECT_TRUE(r.IsNull("n"));
    EXPECT_FALSE(r.Has("missing"));
    EXPECT_FALSE(r.IsNull("missing"));
}

TEST(JsonReaderTest, NumbersSentAsTextReadAsTheirValue) {
    auto doc = Parse(R"({"i":"310","neg":"-2","whole":"12.0","big":"9007199254740993",
                         "f":"2.5","flag":"1","wide":"4294967297",
                         "word":"abc","space":" 7","tail":"7x","empty":"","inf":"inf"})",
                     "JsonTest");
    ASSERT_TRUE(doc);
    Reader r(*doc, "JsonTest");
    Log::ResetErrorCount();
    EXPECT_EQ(r.Int("i"), 310);
    EXPECT_EQ(r.Int32("neg"), -2);
    EXPECT_EQ(r.Int("whole"), 12);
    EXPECT_EQ(r.Int("big"), 9007199254740993);  // exact, not through a double
    EXPECT_DOUBLE_EQ(r.Double("f"), 2.5);
    EXPECT_DOUBLE_EQ(r.Double("i"), 310.0);
    EXPECT_TRUE(r.Bool("flag"));
    EXPECT_EQ(Log::ErrorCount(), 0);

    // Text that spells no number, or a number of the wrong size, is a wrong kind.
    EXPECT_EQ(r.Int("f", -1), -1);
    EXPECT_EQ(r.Int32("wide", -1), -1);
    for (const char* key : {"word", "space", "tail", "empty"})
        EXPECT_EQ(r.Int(key, -1), -1) << key;
    EXPECT_DOUBLE_EQ(r.Double("inf", -1), -1);
    EXPECT_EQ(Log::ErrorCount(), 7);
    // Element readers of arrays and tables share the rule.
    EXPECT_EQ(ReadInt32(value("42")), 42);
    EXPECT_FALSE(ReadInt32(value("4x")));
    EXPECT_FALSE(AsInt(value("42")));  // the strict reader stays strict
}

TEST(JsonReaderTest, MalformedInputIsReportedNotThrown) {
    Log::ResetErrorCount();
    EXPECT_FALSE(Parse("{\"a\":", "JsonTest"));
    EXPECT_FALSE(Parse("", "JsonTest"));
    auto arr = Parse("[1]", "JsonTest");
    ASSERT_TRUE(arr);
    Reader r(*arr, "JsonTest");  // not an object: reads as empty
    EXPECT_EQ(r.Int("x", 3), 3);
    EXPECT_EQ(Log::ErrorCount(), 3);
}

TEST(JsonReaderTest, SerializeKeepsInsertionOrder) {
    object o;
    o["zeta"] = 1;
    o["alpha"] = "a";
    o["mid"] = array{1, 2};
    EXPECT_EQ(Serialize(o), R"({"zeta":1,"alpha":"a","mid":[1,2]})");
}

}  // namespace
}  // namespace tolvaro::json

namespace tolvaro::json {
namespace {

// Records of a few keys are scanned, larger objects looked up: both find every key, absent
// and null keys alike, whatever the object's size.
TEST(JsonReaderTest, FindsKeysInRecordsOfEverySize) {
    for (int size : {1, 15, 16, 17, 40}) {
        object obj;
        for (int i = 0; i < size; ++i)
            obj["k" + std::to_string(i)] = i;
        obj["none"] = nullptr;
        Reader r(obj, "test");
        for (int i = 0; i < size; ++i)
            EXPECT_EQ(r.Int32("k" + std::to_string(i), -1), i) << size;
        EXPECT_EQ(r.Int32("k" + std::to_string(size), -1), -1) << size;
        EXPECT_FALSE(r.Has("k"));
        EXPECT_EQ(r.Value("none"), nullptr) << size;
        EXPECT_TRUE(r.IsNull("none"));
    }
}

TEST(JsonReaderTest, Int32RejectsValuesBeyondThirtyTwoBits) {
    auto doc = Parse(R"({"ok":-2147483648,"high":2147483648,"d":7.0})", "JsonTest");
    ASSERT_TRUE(doc);
    Reader r(*doc, "JsonTest");
    Log::ResetErrorCount();
    EXPECT_EQ(r.Int32("ok"), INT32_MIN);
    EXPECT_EQ(r.Int32("d"), 7);
    EXPECT_EQ(r.Int32("high", 5), 5);
    EXPECT_EQ(Log::ErrorCount(), 1);
    auto big = ParseLarge(R"({"rows":[1,2,3]})", "JsonTest");
    ASSERT_TRUE(big);
    EXPECT_EQ(big->at("rows").as_array().size(), 3u);
    EXPECT_FALSE(ParseLarge("[1,", "JsonTest"));
}

}  // namespace
}  // namespace tolvaro::json
