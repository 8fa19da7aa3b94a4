/*
 * Computes a reward layout from the item count alone: first the grid's shape and scale, then a
 * position for each item.
 */
#include "events/RewardGrid.h"

#include <algorithm>

namespace tolvaro {

RewardGrid RewardGrid::For(int n) {
    RewardGrid g;
    n = std::max(n, 0);
    if (n <= 3) {
        g.column = std::max(n, 1);
        g.row = 1;
    } else if (n == 4) {
        g.column = 2;
        g.row = 2;
    } else if (n <= 6) {
        g.column = 3;
        g.row = 2;
    } else {
        g.column = 4;
        // Rounds up: 7 items give 2 rows, of 4 and 3.
        g.row = (n + 3) / 4;
        g.scale = 0.8f;
    }
    for (int i = 0; i < g.row; ++i) {
        // The last row may be shorter, and zero items leave both lists empty. For 7 items the
        // second row sits at x = -152, 0 and 152. The y value is the top edge of a row in a block
        // centred on zero: 128 and 0 here, 80 for a single row.
        const int k = std::min(g.column, n - i * g.column);
        if (k <= 0)
            break;
        g.rowCounts.push_back(k);
        for (int j = 0; j < k; ++j)
            g.positions.push_back(
                {g.scale * (static_cast<float>(j) - static_cast<float>(k) / 2 + 0.5f) * kItemWidth,
                 g.scale * (static_cast<float>(g.row) / 2 - static_cast<float>(i)) * kItemHeight,
                 0});
    }
    return g;
}

}  // namespace tolvaro
