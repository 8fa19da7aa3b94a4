#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "model/Item.h"

namespace tolvaro {

// A card chest bought with coins, or an equipment chest bought with gems.
struct ChestProduct {
    std::string id;            // dotted; the last segment is productKey
    std::optional<Item> item;  // the chest itself (types 100 to 102 or 200 to 202)
    int64_t price = 0;         // "itemCount" of "price": coins or gems
    std::string productKey;

    // None for an absent or null node; anything but an object is logged and gives none.
    static std::optional<ChestProduct> Parse(const json::value& node);
    // "id", "price" as the plain amount, "item".
    json::object ToJson() const;
};

}  // namespace tolvaro
