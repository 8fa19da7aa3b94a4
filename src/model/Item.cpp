/*
 * Reads, writes and names items, and builds the text of a slot result. Parsing is recursive:
 * Item::Parse hands nested contents to ParseItems, which calls Item::Parse for each element, and
 * ToJson and ItemsToJson mirror this on the way out. Unknown type numbers pass through both
 * directions unchanged, because the type is only cast. The pointer overloads deal with absence and
 * then forward to the overload that does the work.
 */
#include "model/Item.h"

#include <boost/json.hpp>

#include "core/LocaleManager.h"
#include "core/Util.h"
#include "engine/Log.h"

namespace tolvaro {

// The count of -1 sets this apart from an Item of type None and count 0: equality compares every
// field, so the two are not equal. To ask whether an item is none, compare itemType.
const Item Item::ITEM_NONE{ItemType::None, -1};
const Item Item::ITEM_SHIELD{ItemType::Shield, 1};
const Item Item::ITEM_SPINS{ItemType::Spins, 10};
const Item Item::ITEM_ATTACK{ItemType::Attack, 1};
const Item Item::ITEM_RAID{ItemType::Raid, 1};

// A new box or chest type must be added to this list, as the numeric value is not used to
// recognise one. GiftBox, at 17, lies far from the chests at 100 and 200.
bool IsBoxOrChest(ItemType type) {
    switch (type) {
        case ItemType::Box:
        case ItemType::GiftBox:
        case ItemType::WoodenChest:
        case ItemType::GoldenChest:
        case ItemType::MagicalChest:
        case ItemType::EquipWoodenChest:
        case ItemType::EquipGoldenChest:
        case ItemType::EquipMagicalChest:
            return true;
        default:
            return false;
    }
}

std::string ItemTypeName(ItemType type) {
    switch (type) {
        case ItemType::None:
            return "None";
        case ItemType::Coin:
            return "Coin";
        case ItemType::Shield:
            return "Shield";
        case ItemType::Spins:
            return "Spins";
        case ItemType::Star:
            return "Star";
        case ItemType::Attack:
            return "Attack";
        case ItemType::Raid:
            return "Raid";
        case ItemType::Card:
            return "Card";
        case ItemType::Equip:
            return "Equip";
        case ItemType::Gem:
            return "Gem";
        case ItemType::Box:
            return "Box";
        case ItemType::RandomCard:
            return "RandomCard";
        case ItemType::DynamicCard:
            return "DynamicCard";
        case ItemType::WildCard:
            return "WildCard";
        case ItemType::Pet:
            return "Pet";
        case ItemType::PetExp:
            return "PetExp";
        case ItemType::PetFoodComm:
            return "PetFoodComm";
        case ItemType::PetFoodFree:
            return "PetFoodFree";
        case ItemType::GiftBox:
            return "GiftBox";
        case ItemType::ItemToActivity:
            return "ItemToActivity";
        case ItemType::WoodenChest:
            return "WoodenChest";
        case ItemType::GoldenChest:
            return "GoldenChest";
        case ItemType::MagicalChest:
            return "MagicalChest";
        case ItemType::EquipWoodenChest:
            return "EquipWoodenChest";
        case ItemType::EquipGoldenChest:
            return "EquipGoldenChest";
        case ItemType::EquipMagicalChest:
            return "EquipMagicalChest";
        case ItemType::QuestPayout:
            return "QuestPayout";
        case ItemType::QuestBonusWheel:
            return "QuestBonusWheel";
        case ItemType::RandomBuilding:
            return "RandomBuilding";
    }
    // Reached only by a value outside the enumeration, for example 50, which gives "50".
    return std::to_string(static_cast<int32_t>(type));
}

std::optional<Item> Item::Parse(const json::value* v, std::string_view owner) {
    if (v == nullptr)
        return std::nullopt;
    return Parse(*v, owner);
}

std::optional<Item> Item::Parse(const json::value& v, std::string_view owner) {
    if (v.is_null())
        return std::nullopt;
    if (!v.is_object()) {
        Log::Error(owner, std::string("item: expected an object, found ") +
                              std::string(json::KindName(v)));
        return std::nullopt;
    }
    json::Reader r(v.get_object(), owner);
    Item item;
    item.itemId = r.Int32("itemId");
    // The number is not checked against the enumeration, so a switch over itemType must cope with
    // values that have no enumerator.
    item.itemType = static_cast<ItemType>(r.Int32("itemType"));
    item.itemCount = r.Int("itemCount");
    // Nested items are logged under the same owner as the outer one, so the log does not tell the
    // depth.
    item.items = ParseItems(r.Array("items"), owner);
    item.expiredTime = r.Int("expiredTime");
    item.guid = r.Int("guid");
    return item;
}

json::object Item::ToJson() const {
    json::object o;
    o["itemType"] = static_cast<int32_t>(itemType);
    o["itemCount"] = itemCount;
    o["itemId"] = itemId;
    if (items && !items->empty())
        o["items"] = ItemsToJson(*items);
    return o;
}

// Multiplies the count by the bet and words the product by type. One shield at bet 3 gives "3 "
// followed by the plural text. Attack and raid texts carry no number, so the bet does not affect
// them.
std::string Item::DisplayText(int64_t bet) const {
    int64_t n = 0;
    // The builtin returns true when the product does not fit 64 bits and leaves the wrapped value
    // in n. Setting n to 0 keeps that value out of the label.
    if (__builtin_mul_overflow(itemCount, bet, &n))
        n = 0;
    switch (itemType) {
        case ItemType::Coin:
            return Util::toThreeParts(n);
        case ItemType::Shield:
            // The plural starts at 2, so a product of 0 takes the singular text.
            return std::to_string(n) + " " +
                   LocaleManager::L(n > 1 ? "slot_result_shields" : "slot_result_shield");
        case ItemType::Spins:
            return std::to_string(n) + " " + LocaleManager::L("slot_result_spins");
        case ItemType::Attack:
            return LocaleManager::L("slot_result_attack");
        case ItemType::Raid:
            return LocaleManager::L("slot_result_raid");
        default:
            return "";
    }
}

// An empty array gives an empty list, not nullopt, so callers can tell it from an absent one. The
// result may be shorter than the array, so positions in it need not match those in the JSON. JSON
// null elements are dropped without a log entry.
std::optional<std::vector<Item>> ParseItems(const json::array* arr, std::string_view owner) {
    if (arr == nullptr)
        return std::nullopt;
    std::vector<Item> out;
    out.reserve(arr->size());
    for (const auto& element : *arr) {
        if (auto item = Item::Parse(element, owner))
            out.push_back(std::move(*item));
    }
    return out;
}

std::optional<std::vector<Item>> ParseItems(const json::value* v, std::string_view owner) {
    if (v == nullptr || v->is_null())
        return std::nullopt;
    // Checked before get_array below, so a value of another kind is logged with its kind and gives
    // nullopt.
    if (!v->is_array()) {
        Log::Error(owner, std::string("items: expected an array, found ") +
                              std::string(json::KindName(*v)));
        return std::nullopt;
    }
    return ParseItems(&v->get_array(), owner);
}

json::array ItemsToJson(const std::vector<Item>& items) {
    json::array a;
    a.reserve(items.size());
    for (const auto& item : items)
        a.push_back(item.ToJson());
    return a;
}

}  // namespace tolvaro
