#pragma once

#include <cstdint>
#include <vector>

#include "engine/Node.h"
#include "model/Item.h"

namespace tolvaro {

// Where the voyage's screens put things, in the stage screen's layout units: the cups around
// the table, the map's sections of four stages, and the bank's grid of cells in rows of five.
struct VoyageLayout {
    static constexpr int kStagesPerSection = 4;
    static constexpr float kSectionWidth = 351;
    static constexpr int kBankRow = 5;
    static constexpr float kCellWidth = 90, kCellHeight = 80, kSpacingX = 15, kSpacingY = 10;
    static constexpr float kBoardWidth = 540;

    // ceil(stageLength / 4).
    static int sectionCount(int32_t stageLength);
    // Cup i of four around the table, and its scale.
    static Vector3 cupPosition(int index);
    static float cupScale(int index);
    // Cell `index` of `count` in the bank. With fewer than five cells the one row is centred
    // on its own count; from five on every row keeps a full row's grid, so a last row that is
    // not full starts at the left.
    static Vector3 bankCellPosition(int index, int count);
    // The bank's background height for `cells` cells; 0 while it keeps its template size
    // (four cells or fewer).
    static float bankBoardHeight(int cells);
    // The revive popup lists the bank by these priorities, highest first.
    static int revivePriority(ItemType type);
    static std::vector<Item> sortForRevive(std::vector<Item> items);
};

}  // namespace tolvaro
