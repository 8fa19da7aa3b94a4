#pragma once

#include <cstdint>

namespace tolvaro {

// How large a coin win looks, from the coin symbols on the centre row; it picks the coin
// effect and the reason of the win.
enum class SlotWinLevel : int32_t { None = 0, SmallWin = 1, MediumWin = 2, BigWin = 3 };

}  // namespace tolvaro
