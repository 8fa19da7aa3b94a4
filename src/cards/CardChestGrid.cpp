#include "cards/CardChestGrid.h"

#include <algorithm>

namespace tolvaro {

CardChestGrid CardChestGrid::For(int n, int itemWidth, int itemHeight) {
    n = std::max(0, n);
    CardChestGrid g;
    if (n < 5) {
        g = {2, 0, 220, 290, 0.5f};
    } else if (n < 8) {
        g = {3, 0, 200, 290, 0.45f};
    } else {
        g = {4, 0, itemWidth, itemHeight, 0.35f};
    }
    // Seven cards take a third row of three rather than losing the last one.
    g.row = (n + g.column - 1) / g.column;
    return g;
}

int CardChestGrid::CardsInRow(int r, int n) const {
    return std::clamp(n - r * column, 0, column);
}

}  // namespace tolvaro
