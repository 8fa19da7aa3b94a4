#pragma once

#include <boost/json/fwd.hpp>
#include <cstdint>
#include <optional>
#include <vector>

#include "model/Item.h"

namespace tolvaro {

// One reward section of a collect-style event or of the tournament: how many points it needs
// and what it pays. "item2" and "item3" pay extra on tracks that have them. A section's
// `rewardIndex` is its position in the server's list, the index the server's records count in.
struct CollectItem {
    int32_t collectCount = 0;
    Item item;
    std::optional<Item> item2;
    std::optional<Item> item3;
    int32_t rewardIndex = 0;

    // Anything but an object gives none (logged). A section without a positive need is kept
    // (logged): dropping it would shift every later section against the server's index.
    static std::optional<CollectItem> Parse(const boost::json::value& json, int32_t index);
    // Every element of `sections` at its own position; an element that is no object stands as
    // an empty section there, so the list always lines up with the server's index.
    static std::vector<CollectItem> ParseList(const boost::json::array* sections);
};

}  // namespace tolvaro
