#pragma once

#include <cstdint>

#include "engine/Json.h"

namespace tolvaro {

// The player's own count of the achievement pack's showing windows, kept on the device under
// the per-player key "achievePackData". A fresh record counts as used up (100) until the
// player first reaches the pack's island.
struct AchievementPackData {
    static constexpr const char* kKey = "achievePackData";

    int32_t islandId = 0;
    int64_t expireTime = 0;    // server ms: the current window's end
    int32_t totalPop = 100;    // windows opened for this pack
    int32_t todayPop = 100;    // windows opened today
    int64_t lastShowTime = 0;  // server ms of the last window opened
    int32_t purchaseCount = 100;

    // The stored record, or a fresh one when none is stored; a stored text that is not a
    // record is logged and gives a fresh one.
    static AchievementPackData Load();
    void Store() const;
    json::object ToJson() const;
};

}  // namespace tolvaro
