#pragma once

#include <vector>

#include "engine/Node.h"

namespace tolvaro {

// Where the event reward popups lay out `n` rewards: up to three in one row, four as 2 x 2,
// five and six as 3 x 2, more in rows of four at 0.8 scale; rows fill in list order and each
// row is centred.
struct RewardGrid {
    static constexpr float kItemWidth = 190;
    static constexpr float kItemHeight = 160;

    int column = 1;
    int row = 1;
    float scale = 1;
    std::vector<int> rowCounts;      // items in each row
    std::vector<Vector3> positions;  // one per item, in list order

    static RewardGrid For(int n);
};

}  // namespace tolvaro
