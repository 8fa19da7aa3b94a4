#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/Json.h"
#include "model/HPlayer.h"

namespace tolvaro {

// One row of a leaderboard.
struct RankInfo {
    int32_t rank = 0;
    std::optional<HPlayer> player;
    bool showInvite = false;  // an empty place that invites friends; never parsed

    // None for an absent or null node; anything but an object is logged and gives none.
    static std::optional<RankInfo> Parse(const json::value* node,
                                         std::string_view owner = "RankInfo");
};

}  // namespace tolvaro
