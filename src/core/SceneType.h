#pragma once

#include <cstdint>

namespace tolvaro {

// The scenes the switcher knows. Values are single bits so that sets of scenes fit in one int.
enum class SceneType : int32_t {
    None = 0,
    Loading = 1,
    Player = 2,
    Attack = 4,
    Raid = 8,
    Visit = 16,
    DailyWheel = 32,
    Pet = 64,
    Voyage = 128,
    Viking = 256,
};

const char* SceneTypeName(SceneType type);

}  // namespace tolvaro
