#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/Json.h"
#include "model/HPlayer.h"
#include "model/Island.h"

namespace tolvaro {

// Another player whose island the client is about to attack, raid or visit, with that island
// and what the server says is at stake.
struct TargetInfo {
    std::optional<HPlayer> target;
    std::optional<Island> island;
    int64_t raidCoins = 0;
    int64_t coins = 0;
    int32_t attackEquipId = 0;
    int32_t raidEquipId = 0;
    std::array<int32_t, 3> petList{};  // level of pet id 1..3 at index id - 1; 0 when absent

    // Null or JSON null gives none; anything but an object is logged and gives none.
    static std::optional<TargetInfo> Parse(const json::value* v,
                                           std::string_view owner = "TargetInfo");
    // The pet levels are not written.
    json::object ToJson() const;
};

}  // namespace tolvaro
