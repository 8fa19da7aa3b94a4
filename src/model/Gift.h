#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/Json.h"
#include "model/HPlayer.h"
#include "model/Item.h"

namespace tolvaro {

// A gift from a friend waiting to be collected.
struct Gift {
    int64_t id = 0;
    std::optional<Item> item;
    std::optional<HPlayer> sender;
    int64_t time = 0;  // ms

    // None for an absent or null node; anything but an object is logged and gives none.
    static std::optional<Gift> Parse(const json::value* node, std::string_view owner = "Gift");
};

}  // namespace tolvaro
