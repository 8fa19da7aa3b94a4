#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/Json.h"
#include "model/Item.h"

namespace tolvaro {

// The result of one spin of the viking quest's slot.
struct QuestSpinResult {
    std::optional<Item> item;
    int64_t bet = 0;
    std::vector<int32_t> targetIndices;
    std::vector<int32_t> symbolIds;
    int32_t reelsId = 0;
    // From "bonus", when the spin landed on the bonus wheel.
    bool hasBonus = false;
    int32_t gridIndex = 0;
    int32_t winRate = 0;

    // None for an absent or null node; anything but an object is logged and gives none.
    static std::optional<QuestSpinResult> Parse(const json::value* node,
                                                std::string_view owner = "QuestSpinResult");
};

}  // namespace tolvaro
