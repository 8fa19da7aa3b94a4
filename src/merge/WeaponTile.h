#pragma once

#include <cstdint>

namespace tolvaro {

// Columns of the merge board; the number of rows depends on the screen (MergeManager).
inline constexpr int32_t kMergeMapWidth = 7;

// One cell of the merge board. Cells are numbered row by row: index = col + row * 7.
struct WeaponTile {
    int32_t row = 0;
    int32_t col = 0;
    int32_t index = 0;

    WeaponTile() = default;
    WeaponTile(int32_t row_, int32_t col_)
        : row(row_), col(col_), index(col_ + row_ * kMergeMapWidth) {}
    static WeaponTile FromIndex(int32_t index) {
        return WeaponTile(index / kMergeMapWidth, index % kMergeMapWidth);
    }

    bool operator==(const WeaponTile&) const = default;
};

}  // namespace tolvaro
