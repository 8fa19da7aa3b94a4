#pragma once

#include <boost/json/fwd.hpp>
#include <cstdint>
#include <optional>

#include "model/Item.h"

namespace tolvaro {

// One reward section of a collect-style event: how many symbols it needs and what it pays.
// "item2" and "item3" pay extra on tracks that have them.
struct CollectItem {
    int32_t collectCount = 0;
    Item item;
    std::optional<Item> item2;
    std::optional<Item> item3;
    int32_t rewardIndex = 0;

    // Anything but an object, and a section without a positive need, gives none (logged).
    static std::optional<CollectItem> Parse(const boost::json::value& json, int32_t index);
};

}  // namespace tolvaro
