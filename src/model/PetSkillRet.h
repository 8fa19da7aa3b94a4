#pragma once

#include <boost/json/value.hpp>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/Json.h"

namespace tolvaro {

// What a pet's skill did in an attack or raid, or in defence of the player's island.
struct PetSkillRet {
    int32_t skillExp = 0;
    int32_t skillUsed = 0;  // 1 when the skill acted
    int32_t levelSrc = 0;
    int32_t levelDest = 0;
    int32_t srcExp = 0;
    int32_t starsAdd = 0;
    std::optional<json::value> petLevelConfigList;  // only when sent

    // None for an absent or null node; anything but an object is logged and gives none.
    static std::optional<PetSkillRet> Parse(const json::value* node,
                                            std::string_view owner = "PetSkillRet");
};

}  // namespace tolvaro
