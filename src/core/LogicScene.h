#pragma once

#include <cstdint>
#include <string_view>

namespace tolvaro {

// Where in the game the player is; the purchase analytics report the top of the stack of
// these (LogicSceneStack) as where a purchase was offered.
enum class LogicScene : int32_t {
    spin = 0,
    build = 1,
    merge = 2,
    shop = 3,
    voyage = 4,
    card = 5,
    wheel = 6,
    pet = 7,
    quest = 8,
};

// The enumeration's own name ("spin", "shop", ...); "none" for a number outside it.
std::string_view LogicSceneName(LogicScene scene);

}  // namespace tolvaro
