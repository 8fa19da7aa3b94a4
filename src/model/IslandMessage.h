#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/Json.h"
#include "model/HPlayer.h"
#include "model/PetSkillRet.h"

namespace tolvaro {

// What another player did to the player's island.
struct IslandMessage {
    enum class Type : int32_t { Attack = 0, Raid = 1, FriendJoined = 2 };

    std::optional<HPlayer> player;
    int32_t type = 0;
    int32_t attackResult = 0;
    int32_t buildingType = 0;
    int32_t buildingLevel = 0;
    int64_t raidCoins = 0;
    int64_t time = 0;  // ms
    int32_t addedStars = 0;
    std::optional<PetSkillRet> petSkillRet;  // only when sent

    // None for an absent or null node; anything but an object is logged and gives none.
    static std::optional<IslandMessage> Parse(const json::value* node,
                                              std::string_view owner = "IslandMessage");
};

}  // namespace tolvaro
