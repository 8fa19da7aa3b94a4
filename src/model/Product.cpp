/*
 * Reads store products from JSON and writes them back. A Parse function checks the node through
 * ParseAs, builds the right class and fills it with that class's ReadKeys, which calls the base
 * version first. The section functions parse a whole list and stamp each product with the
 * section's type, which a product parsed alone does not get.
 */
#include "model/Product.h"

#include <boost/json.hpp>

#include "engine/Log.h"
#include "model/MessageReaders.h"

namespace tolvaro {
namespace {

constexpr const char* kOwner = "Product";

// The caller passes ReadKeys wrapped in a lambda because it is protected: a lambda written inside
// the class's own Parse may call it, this free function may not.
template <class T>
std::unique_ptr<T> ParseAs(const json::value& v, auto&& readKeys) {
    if (v.is_null())
        return nullptr;
    if (!v.is_object()) {
        Log::Error(kOwner, std::string("Parse(): expected an object, found ") +
                               std::string(json::KindName(v)));
        return nullptr;
    }
    auto product = std::make_unique<T>();
    readKeys(*product, json::Reader(v.get_object(), kOwner));
    return product;
}

template <class T, class ParseFn>
std::optional<std::vector<std::shared_ptr<T>>> ParseSection(const json::value* v, ParseFn parse) {
    if (v == nullptr || v->is_null())
        return std::nullopt;
    if (!v->is_object()) {
        Log::Error(kOwner, std::string("store section: expected an object, found ") +
                               std::string(json::KindName(*v)));
        return std::nullopt;
    }
    json::Reader r(v->get_object(), kOwner);
    // Read once for the whole section; a missing type gives -1, which is None. The cast does not
    // check the number, so a value outside the enum's names can reach productType.
    auto type = static_cast<Product::SubStoreType>(r.Int32("subStoreType", -1));
    std::vector<std::shared_ptr<T>> products;
    if (const json::array* arr = r.Array("products")) {
        for (const json::value& element : *arr) {
            // An element that gives no product is left out, and the rest of the section is kept.
            if (auto product = parse(element)) {
                product->productType = type;
                products.push_back(std::move(product));
            }
        }
    }
    // An object without a "products" array gives a present, empty list; none is kept for a section
    // that is itself unusable.
    return products;
}

}  // namespace

std::unique_ptr<Product> Product::Parse(const json::value& v) {
    return ParseAs<Product>(v, [](Product& p, const json::Reader& r) { p.ReadKeys(r); });
}

void Product::ReadKeys(const json::Reader& r) {
    id = r.String("id");
    price = r.Int32("price");
    priceText = r.String("priceText");
    // A product without items gets an empty list, so check before taking the first as the main
    // good.
    items = ParseItems(r.Value("items"), kOwner).value_or(std::vector<Item>{});
    label = r.Int32("label");
    discountPercent = r.Int32("discountPercent");
    discountText = r.String("discountText");
    // "shop.pack.coins5" gives "coins5", an id without a dot is used whole, and one ending in a
    // dot gives an empty key.
    auto dot = id.rfind('.');
    productKey = dot == std::string::npos ? id : id.substr(dot + 1);
}

// productType and productKey are not written. Parsing the result rebuilds productKey from the id,
// but productType falls back to None.
json::object Product::ToJson() const {
    json::object o;
    o["id"] = id;
    o["price"] = price;
    o["items"] = ItemsToJson(items);
    o["label"] = label;
    o["discountPercent"] = discountPercent;
    o["discountText"] = discountText;
    o["priceText"] = priceText;
    return o;
}

// Ids keep the order of the items, and an id listed twice appears twice.
std::vector<int32_t> Product::getItemIdListByType(ItemType itemType) const {
    std::vector<int32_t> ids;
    for (const Item& item : items) {
        if (item.itemType == itemType)
            ids.push_back(item.itemId);
    }
    return ids;
}

std::unique_ptr<TriggerProduct> TriggerProduct::Parse(const json::value& v) {
    return ParseAs<TriggerProduct>(v,
                                   [](TriggerProduct& p, const json::Reader& r) { p.ReadKeys(r); });
}

void TriggerProduct::ReadKeys(const json::Reader& r) {
    // Without this call the shared fields, productKey among them, would stay at their defaults.
    Product::ReadKeys(r);
    packName = r.String("packName");
    duration = r.Int32("duration");
}

json::object TriggerProduct::ToJson() const {
    // Starts from the base object, so shared and own keys lie side by side in one flat object, as
    // ReadKeys expects.
    json::object o = Product::ToJson();
    o["packName"] = packName;
    o["duration"] = duration;
    return o;
}

std::unique_ptr<AchievementProduct> AchievementProduct::Parse(const json::value& v) {
    return ParseAs<AchievementProduct>(
        v, [](AchievementProduct& p, const json::Reader& r) { p.ReadKeys(r); });
}

void AchievementProduct::ReadKeys(const json::Reader& r) {
    Product::ReadKeys(r);
    maxPopup = r.Int32("maxPopup");
    dayPopup = r.Int32("dayPopup");
    islandId = r.Int32("islandId");
    openIslandIds = msg::IntArray(r, "openIslandIds");
    firstDuration = r.Int32("firstDuration");
    laterDuration = r.Int32("laterDuration");
    countLimit = r.Int32("countLimit");
}

json::object AchievementProduct::ToJson() const {
    json::object o = Product::ToJson();
    o["maxPopup"] = maxPopup;
    o["dayPopup"] = dayPopup;
    o["islandId"] = islandId;
    json::array ids;
    for (int32_t id : openIslandIds)
        ids.emplace_back(id);
    o["openIslandIds"] = std::move(ids);
    o["firstDuration"] = firstDuration;
    o["laterDuration"] = laterDuration;
    o["countLimit"] = countLimit;
    return o;
}

std::optional<std::vector<std::shared_ptr<Product>>> ParseProductSection(const json::value* v) {
    // The unique_ptr becomes a shared_ptr; an empty one turns into a null pointer, which
    // ParseSection tests for and skips.
    return ParseSection<Product>(
        v, [](const json::value& e) { return std::shared_ptr<Product>(Product::Parse(e)); });
}

std::optional<std::vector<std::shared_ptr<TriggerProduct>>> ParseTriggerSection(
    const json::value* v) {
    return ParseSection<TriggerProduct>(v, [](const json::value& e) {
        return std::shared_ptr<TriggerProduct>(TriggerProduct::Parse(e));
    });
}

}  // namespace tolvaro
