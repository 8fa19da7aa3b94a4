#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Json.h"

namespace tolvaro {

// Kinds of granted or owned items. The values are the server's and are sparse; a value the
// client does not know is kept as it came.
enum class ItemType : int32_t {
    None = -1,
    Coin = 0,
    Shield = 1,
    Spins = 2,
    Star = 3,
    Attack = 4,
    Raid = 5,
    Card = 6,
    Equip = 7,
    Gem = 8,
    Box = 9,
    RandomCard = 10,
    DynamicCard = 11,
    WildCard = 12,
    Pet = 13,
    PetExp = 14,
    PetFoodComm = 15,
    PetFoodFree = 16,
    GiftBox = 17,
    ItemToActivity = 18,
    WoodenChest = 100,
    GoldenChest = 101,
    MagicalChest = 102,
    EquipWoodenChest = 200,
    EquipGoldenChest = 201,
    EquipMagicalChest = 202,
    QuestPayout = 300,
    QuestBonusWheel = 301,
    RandomBuilding = 400,
};

// The enumeration's own name ("Coin", "GoldenChest"); the number as text for an unknown value.
std::string ItemTypeName(ItemType type);
// A box or chest: its contents (cards, equipment) come nested in the item.
bool IsBoxOrChest(ItemType type);

// One grant, price or owned thing as the server describes it.
struct Item {
    int32_t itemId = 0;
    ItemType itemType = ItemType::Coin;
    int64_t itemCount = 0;
    std::optional<std::vector<Item>> items;  // nested contents; absent when not sent
    int64_t expiredTime = 0;
    int64_t guid = 0;

    Item() = default;
    Item(ItemType type, int64_t count) : itemType(type), itemCount(count) {}
    Item(ItemType type, int64_t count, int32_t id) : itemId(id), itemType(type), itemCount(count) {}

    static const Item ITEM_NONE;
    static const Item ITEM_SHIELD;
    static const Item ITEM_SPINS;
    static const Item ITEM_ATTACK;
    static const Item ITEM_RAID;

    // Null or JSON null gives nullopt; anything but an object is logged and gives nullopt.
    static std::optional<Item> Parse(const json::value& v, std::string_view owner = "Item");
    static std::optional<Item> Parse(const json::value* v, std::string_view owner = "Item");
    // "itemType", "itemCount", "itemId" and, only when non-empty, "items".
    json::object ToJson() const;
    // The text of a slot result at this bet: the coins, "3 shields", "10 spins", or the
    // attack and raid texts; empty for other types.
    std::string DisplayText(int64_t bet) const;

    bool operator==(const Item&) const = default;
};

// An array of items from outside input; nullopt for an absent or null array. Elements that are
// not objects are logged and left out.
std::optional<std::vector<Item>> ParseItems(const json::array* arr, std::string_view owner);
std::optional<std::vector<Item>> ParseItems(const json::value* v, std::string_view owner);
json::array ItemsToJson(const std::vector<Item>& items);

}  // namespace tolvaro
