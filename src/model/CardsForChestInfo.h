#pragma once

#include <cstdint>
#include <string_view>

#include "engine/Json.h"

namespace tolvaro {

// The player's state of one card-trade chest: its cool-down and the skips bought for it.
struct CardsForChestInfo {
    int64_t cd = 0;
    int32_t skipFlag = 0;
    int32_t skipCount = 0;
    int32_t skipCost = 0;

    // Missing keys and an absent node read as 0.
    static CardsForChestInfo Parse(const json::value* v,
                                   std::string_view owner = "CardsForChestInfo");
    json::object ToJson() const;

    bool operator==(const CardsForChestInfo&) const = default;
};

}  // namespace tolvaro
