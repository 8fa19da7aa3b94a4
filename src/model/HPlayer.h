#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Json.h"

namespace tolvaro {

struct HProfile;

// The public record of a player (self, a friend, a target, a leaderboard entry).
struct HPlayer {
    std::string _id;
    std::string fbId;  // empty when the player has no social-network id
    std::string name;
    int32_t avatarId = 0;
    int32_t platform = 0;  // a PlatformType value
    int32_t islandId = 0;
    int32_t stars = 0;
    int32_t socialType = 0;

    static std::optional<HPlayer> Parse(const json::value* v, std::string_view owner = "HPlayer");
    // All eight keys; "fbId" as "" when there is none.
    json::object ToJson() const;
    static HPlayer getPlayerFromProfile(const HProfile& profile);

    bool operator==(const HPlayer&) const = default;
};

}  // namespace tolvaro
