/*
 * Checks the Item and Reward models: reading from JSON, writing back, lookup of type names, and
 * the text shown for slot results. Doc turns a text into a value for the Parse calls. Parse
 * returns no item for null or non-object input, while wrong fields inside an object fall back to
 * defaults and are logged. Tests that count log errors reset the global counter first.
 */
#include "model/Item.h"

#include <gtest/gtest.h>

#include "core/Util.h"
#include "engine/Log.h"
#include "model/ItemChangeReason.h"
#include "model/Reward.h"

namespace tolvaro {
namespace {

// A text that is not valid JSON fails the expectation and yields a null value, so the caller goes
// on with a null document.
json::value Doc(std::string_view text) {
    auto v = json::Parse(text, "ItemTest");
    EXPECT_TRUE(v);
    return v ? *v : json::value();
}

TEST(ItemTest, NestedItemsAbsentEmptyAndFilled) {
    auto absent = Item::Parse(Doc(R"({"itemType":6,"itemCount":2,"itemId":305})"));
    ASSERT_TRUE(absent);
    EXPECT_EQ(absent->itemType, ItemType::Card);
    EXPECT_EQ(absent->itemCount, 2);
    EXPECT_EQ(absent->itemId, 305);
    // Parsing keeps "no items key" apart from "empty items list", but writing leaves the key out
    // in both cases, so an empty list does not survive a round trip.
    EXPECT_FALSE(absent->items.has_value());
    EXPECT_FALSE(absent->ToJson().contains("items"));

    auto empty = Item::Parse(Doc(R"({"itemType":9,"items":[]})"));
    ASSERT_TRUE(empty && empty->items);
    EXPECT_TRUE(empty->items->empty());
    EXPECT_FALSE(empty->ToJson().contains("items"));

    auto box = Item::Parse(Doc(
        R"({"itemType":9,"itemCount":1,"itemId":10001,"guid":77,"expiredTime":123456789012,
            "items":[{"itemType":0,"itemCount":5000000000},{"itemType":7,"itemCount":1,"itemId":3}]})"));
    ASSERT_TRUE(box && box->items);
    ASSERT_EQ(box->items->size(), 2u);
    EXPECT_EQ((*box->items)[0].itemCount, 5000000000);  // counts are 64-bit
    EXPECT_EQ(box->guid, 77);
    EXPECT_EQ(box->expiredTime, 123456789012);
    auto out = box->ToJson();
    // The whole text is compared, so key order matters. itemId is written even when it is 0, while
    // guid and expiredTime are read but not written back.
    EXPECT_EQ(
        json::Serialize(out),
        R"({"itemType":9,"itemCount":1,"itemId":10001,"items":[{"itemType":0,"itemCount":5000000000,"itemId":0},{"itemType":7,"itemCount":1,"itemId":3}]})");
    EXPECT_FALSE(out.contains("guid"));
}

TEST(ItemTest, NullAndBadInputNeverThrow) {
    Log::ResetErrorCount();
    EXPECT_FALSE(Item::Parse(Doc("null")));
    EXPECT_FALSE(Item::Parse(nullptr));
    // Null counts as absent and is not logged, in contrast to the number 12 below, which is.
    EXPECT_EQ(Log::ErrorCount(), 0);

    EXPECT_FALSE(Item::Parse(Doc("12")));
    auto wrong = Item::Parse(Doc(R"({"itemType":"coin","itemCount":1.5,"itemId":99999999999,
                                     "items":[3,{"itemType":2,"itemCount":10},null]})"));
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->itemType, ItemType::Coin);  // wrong kinds read as the default 0
    EXPECT_EQ(wrong->itemCount, 0);
    EXPECT_EQ(wrong->itemId, 0);  // beyond 32 bits
    ASSERT_TRUE(wrong->items);
    ASSERT_EQ(wrong->items->size(), 1u);  // the number is dropped, null skipped
    EXPECT_EQ((*wrong->items)[0].itemType, ItemType::Spins);
    // The five are the bare 12, the string itemType, the fractional itemCount, the oversized
    // itemId and the number 3 in items. The null element adds none.
    EXPECT_EQ(Log::ErrorCount(), 5);
}

// A type number without an enumerator is carried through parsing and writing unchanged, so items
// of a kind this client doesn't know are not turned into something else.
TEST(ItemTest, UnknownTypeIsKept) {
    auto item = Item::Parse(Doc(R"({"itemType":555,"itemCount":1})"));
    ASSERT_TRUE(item);
    EXPECT_EQ(static_cast<int>(item->itemType), 555);
    EXPECT_EQ(item->ToJson().at("itemType").as_int64(), 555);
}

TEST(ItemTest, ItemTypeToDes) {
    // Some types have their own lower-case word, others such as Card give the enumerator's name,
    // and a value without a name gives its digits, as with 77.
    const std::pair<ItemType, const char*> cases[] = {
        {ItemType::Coin, "coin"},
        {ItemType::Shield, "shield"},
        {ItemType::Spins, "spin"},
        {ItemType::Star, "star"},
        {ItemType::Attack, "attack"},
        {ItemType::Raid, "raid"},
        {ItemType::Gem, "gem"},
        {ItemType::None, "none"},
        {ItemType::Card, "Card"},
        {ItemType::GoldenChest, "GoldenChest"},
        {static_cast<ItemType>(77), "77"},
    };
    for (const auto& [type, text] : cases)
        EXPECT_EQ(ItemChangeReason::itemTypeToDes(type), text) << static_cast<int>(type);
}

TEST(ItemTest, DisplayTextOfSlotResults) {
    const Item shield(ItemType::Shield, 1);
    const std::string one = shield.DisplayText(1);
    const std::string two = shield.DisplayText(2);
    EXPECT_EQ(one.rfind("1 ", 0), 0u);
    EXPECT_NE(one.find("slot_result_shield"), std::string::npos);
    // The plural key contains the singular one, so finding "slot_result_shield" alone would not
    // prove the singular; this line rules out the plural.
    EXPECT_EQ(one.find("slot_result_shields"), std::string::npos);  // singular at bet 1
    EXPECT_EQ(two.rfind("2 ", 0), 0u);
    EXPECT_NE(two.find("slot_result_shields"), std::string::npos);
    EXPECT_EQ(Item(ItemType::Coin, 1500).DisplayText(3), Util::toThreeParts(4500));
    EXPECT_EQ(Item(ItemType::Card, 1).DisplayText(5), "");
}

TEST(ItemTest, SharedConstants) {
    EXPECT_EQ(Item::ITEM_NONE.itemType, ItemType::None);
    // The count of ITEM_NONE is -1 and not 0, so code that adds up or shows counts must check the
    // type first.
    EXPECT_EQ(Item::ITEM_NONE.itemCount, -1);
    EXPECT_EQ(Item::ITEM_SPINS.itemCount, 10);
    EXPECT_EQ(Item::ITEM_RAID.itemType, ItemType::Raid);
}

TEST(RewardTest, ParseWriteAndCount) {
    // The id is 2^53 + 1, the first positive integer a double cannot hold. It would come back
    // changed if any step went through floating point.
    auto reward = Reward::Parse(Doc(R"({"id":9007199254740993,"reason":6,"time":1700000000000,
        "items":[{"itemType":0,"itemCount":100},{"itemType":2,"itemCount":5},{"itemType":0,"itemCount":50}],
        "data":{"cardPackId":3}})"));
    ASSERT_TRUE(reward);
    EXPECT_EQ(reward->id, 9007199254740993);
    EXPECT_EQ(reward->reason, Reward::RewardReason::CardPackCompleted);
    // Both coin entries count, 100 + 50 = 150, and a type that isn't in the list gives 0.
    EXPECT_EQ(reward->getItemCount(ItemType::Coin), 150);
    EXPECT_EQ(reward->getItemCount(ItemType::Gem), 0);
    ASSERT_TRUE(reward->data);
    EXPECT_EQ(reward->data->at("cardPackId").as_int64(), 3);

    auto back = Reward::Parse(json::value(reward->toJson()));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, *reward);

    auto bare = Reward::Parse(Doc(R"({"data":"text"})"));
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->getItemCount(ItemType::Coin), 0);
    // data must be an object: the string is dropped, yet the reward itself is still returned.
    EXPECT_FALSE(bare->data);
    auto written = bare->toJson();
    // Unlike Item with its items list, Reward writes these five keys even when they hold nothing.
    for (const char* key : {"id", "items", "reason", "time", "data"})
        EXPECT_TRUE(written.contains(key)) << key;
}

}  // namespace
}  // namespace tolvaro
