#pragma once

#include <array>
#include <optional>

namespace tolvaro {

// How the cards and equipment of an opened box are dealt: columns and rows, the cell size,
// the card scale and, for mid-sized card chests, the grid's height.
struct BoxGrid {
    int column = 1;
    int row = 1;
    int itemWidth = 150;
    int itemHeight = 190;
    float cardScale = 0.32f;
    std::optional<float> contentY;

    // The grid for `n` items, starting from the defaults above. Every item gets a cell.
    static BoxGrid For(bool cardChest, int n);
    bool operator==(const BoxGrid&) const = default;
};

// Horizontal offsets and icon scale of 1 to 5 reward icons shown in a row.
struct IconRow {
    static constexpr int kMaxIcons = 5;
    static const std::array<float, kMaxIcons>& Offsets(int count);
    static float Scale(int count);
};

}  // namespace tolvaro
