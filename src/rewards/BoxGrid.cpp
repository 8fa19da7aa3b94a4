/*
 * Turns an item count into a fixed layout for an opened box or a row of reward icons. The box grid
 * starts from the struct's defaults and a branch sets only what differs, so a field it leaves out
 * keeps its default. Icon offsets and scale are separate lookups that a caller pairs by passing
 * the same count.
 */
#include "rewards/BoxGrid.h"

#include <algorithm>

namespace tolvaro {
namespace {

int CeilDiv(int n, int d) {
    // Rounds up for n of 0 or more: 7 items in rows of 3 give (7 + 2) / 3 = 3.
    return (n + d - 1) / d;
}

}  // namespace

BoxGrid BoxGrid::For(bool cardChest, int n) {
    BoxGrid g;
    n = std::max(0, n);
    if (cardChest) {
        if (n < 5) {
            g.column = 2;
            g.row = CeilDiv(n, 2);
            g.itemWidth = 220;
            g.itemHeight = 290;
            g.cardScale = 0.5f;
        } else if (n <= 7) {
            // Three to a row: seven cards take a third row rather than losing the last one.
            g.column = 3;
            g.row = CeilDiv(n, 3);
            g.itemWidth = 200;
            g.itemHeight = 290;
            g.cardScale = 0.45f;
            g.contentY = 325;
        } else if (n == 9) {
            g.column = 3;
            g.row = 3;
            g.itemWidth = 165;
            g.itemHeight = 200;
            g.cardScale = 0.38f;
        } else {
            // Takes 8 cards and everything from 10 up, at the default cell size; 10 cards give 3
            // rows.
            g.column = 4;
            g.row = CeilDiv(n, 4);
            g.cardScale = 0.35f;
        }
        return g;
    }
    if (n < 5) {
        // No items still give one column, with the default single row.
        g.column = std::max(1, n);
        g.itemWidth = 200;
    } else if (n <= 6) {
        g.column = 3;
        g.row = 2;
    } else {
        g.column = 4;
        g.row = CeilDiv(n, 4);
    }
    return g;
}

const std::array<float, IconRow::kMaxIcons>& IconRow::Offsets(int count) {
    static const std::array<std::array<float, kMaxIcons>, kMaxIcons> offsets = {{
        {0, 0, 0, 0, 0},
        {-120, 120, 0, 0, 0},
        {-200, 0, 200, 0, 0},
        {-200, -66, 66, 200, 0},
        {-200, -100, 0, 100, 200},
    }};
    // The first table row is for one icon; a count of 0 uses it too, and a count of 9 uses the row
    // for five.
    return offsets[static_cast<size_t>(std::clamp(count, 1, kMaxIcons) - 1)];
}

float IconRow::Scale(int count) {
    if (count >= 5)
        return 0.45f;
    if (count == 4)
        return 0.6f;
    return 0.7f;
}

}  // namespace tolvaro
