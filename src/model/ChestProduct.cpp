/*
 * Reads a chest offer from JSON and writes it back in a flatter form: the nested "price" object is
 * reduced to its amount, and productKey is derived from the id and not written.
 */
#include "model/ChestProduct.h"

#include <boost/json.hpp>

namespace tolvaro {

namespace {
constexpr const char* kOwner = "ChestProduct";
}  // namespace

std::optional<ChestProduct> ChestProduct::Parse(const json::value& node) {
    const json::object* obj = json::RecordObject(&node, kOwner);
    if (obj == nullptr)
        return std::nullopt;
    json::Reader r(*obj, kOwner);
    ChestProduct chest;
    chest.id = r.String("id");
    chest.item = Item::Parse(r.Value("item"), "ChestProduct.item");
    if (const json::object* price = r.Object("price"))
        chest.price = json::Reader(*price, "ChestProduct.price").Int("itemCount");
    // The key is what follows the last dot: "shop.chest.big" gives "big", an id without a dot is
    // used whole, and one ending in a dot gives an empty key.
    auto dot = chest.id.rfind('.');
    chest.productKey = dot == std::string::npos ? chest.id : chest.id.substr(dot + 1);
    return chest;
}

json::object ChestProduct::ToJson() const {
    json::object o;
    o["id"] = id;
    o["price"] = price;
    // The "item" key is written even without an item, as JSON null.
    o["item"] = item ? json::value(item->ToJson()) : json::value(nullptr);
    return o;
}

}  // namespace tolvaro
