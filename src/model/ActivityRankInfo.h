#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/Json.h"
#include "model/HPlayer.h"

namespace tolvaro {

// One line of a tournament ranking.
struct ActivityRankInfo {
    int32_t rank = 0;
    std::optional<HPlayer> player;
    int32_t collectCount = 0;

    // None for an absent or null node; anything but an object is logged and gives none.
    static std::optional<ActivityRankInfo> Parse(const json::value* node,
                                                 std::string_view owner = "ActivityRankInfo");
};

}  // namespace tolvaro
