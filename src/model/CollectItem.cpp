/*
 * Turns the server's list of reward sections into CollectItem values whose position in the vector
 * equals their rewardIndex. ParseList hands each element and its position to Parse, and puts a
 * blank section wherever Parse gives none.
 */
#include "model/CollectItem.h"

#include <utility>

#include <boost/json.hpp>
#include "engine/Json.h"
#include "engine/Log.h"

namespace tolvaro {

std::optional<CollectItem> CollectItem::Parse(const boost::json::value& json, int32_t index) {
    const json::object* obj = json.if_object();
    if (!obj) {
        Log::Error("CollectItem", "Parse(): section " + std::to_string(index) + " is no object");
        return std::nullopt;
    }
    json::Reader r(*obj, "CollectItem");
    CollectItem c;
    c.collectCount = r.Int32("collectCount");
    if (c.collectCount <= 0)
        Log::Error("CollectItem", "Parse(): section " + std::to_string(index) + " needs " +
                                      std::to_string(c.collectCount) + " points");
    // A missing main item becomes a default Item, so `item` can be read without a check; item2 and
    // item3 stay empty optionals, which tells readers that the section has no such extra.
    c.item = Item::Parse(r.Value("item"), "CollectItem").value_or(Item{});
    c.item2 = Item::Parse(r.Value("item2"), "CollectItem");
    c.item3 = Item::Parse(r.Value("item3"), "CollectItem");
    c.rewardIndex = index;
    return c;
}

std::vector<CollectItem> CollectItem::ParseList(const boost::json::array* sections) {
    std::vector<CollectItem> list;
    if (!sections)
        return list;
    for (size_t i = 0; i < sections->size(); ++i) {
        const auto index = static_cast<int32_t>(i);
        CollectItem empty;
        empty.rewardIndex = index;
        list.push_back(Parse((*sections)[i], index).value_or(std::move(empty)));
    }
    return list;
}

}  // namespace tolvaro
