#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "merge/WeaponTile.h"
#include "model/EquipInfo.h"

namespace tolvaro {

// The grid of the merge board: seven columns, a fixed number of rows, each cell empty or
// holding one piece (count 1). It knows the placement rules (the group of identical pieces a
// drop makes, the nearest free cell, filling empty cells from stacks) and nothing of the
// player, the server or the clock. Main thread only.
class MergeBoard {
  public:
    // Guids above this belong to pieces made by a merge; such a piece merges only once its
    // cool-down has ended (upgradeTime below 0).
    static constexpr int64_t kGuidMin = 100000;

    explicit MergeBoard(int32_t rows);

    int32_t rows() const { return _rows; }
    int32_t cellCount() const { return _rows * kMergeMapWidth; }
    bool Contains(int32_t row, int32_t col) const {
        return row >= 0 && row < _rows && col >= 0 && col < kMergeMapWidth;
    }
    bool Contains(int32_t index) const { return index >= 0 && index < cellCount(); }

    // The cell's piece; empty for an empty cell or a cell off the board.
    const std::optional<EquipInfo>& At(const WeaponTile& tile) const;
    // Stores the piece (or empties the cell); a cell off the board is logged and left alone.
    void Set(const WeaponTile& tile, std::optional<EquipInfo> piece);
    void Clear();

    // The cells of the group a drop of the piece on `from` onto `to` makes: first `to`, then
    // `from`, then the identical pieces touching `to` (up, down, left, right, breadth first).
    // Pieces touching only `from` do not join. Empty when the drop merges nothing (an empty
    // target, a piece still cooling down, different pieces). Top-level pieces (`maxGunId`,
    // `maxShovelId`) never grow past the two.
    std::vector<WeaponTile> AccessNeighbors(const WeaponTile& from, const WeaponTile& to,
                                            int64_t maxGunId, int64_t maxShovelId) const;
    // The first usable cell on rings of radius 1, 2, ... around `to` (as many as reach every
    // cell of the board): a cell on the board
    // that is empty or is `from` itself. Each ring is walked from `to`'s column along the top
    // edge to the right, down the right edge, back along the bottom, up the left edge and
    // along the rest of the top edge.
    std::optional<WeaponTile> EmptyTile(const WeaponTile& from, const WeaponTile& to) const;
    // `dest` when it is empty, else the nearest free cell around it.
    std::optional<WeaponTile> SelfOrEmptyTile(const WeaponTile& dest) const;

    // What filling the empty cells from stacks did.
    struct Fill {
        std::vector<WeaponTile> placed;  // the cells that received a piece, in order
        std::vector<EquipInfo> left;     // stacks (with their remaining counts) that found no cell
    };
    // Puts pieces of the stacks, in order, on the empty cells row by row, one per cell; a
    // stack whose count is below 1 places nothing and is not left over.
    Fill FillEmptyCells(const std::vector<EquipInfo>& stacks);

  private:
    int32_t _rows;
    std::vector<std::optional<EquipInfo>> _cells;
};

// What a merge of a group of N identical pieces makes: in fives two pieces of the next level,
// a rest of three or four one more, the pieces beyond given back at their level.
struct MergeCounts {
    int32_t newPieces = 0;
    int32_t consumed = 0;
    int32_t givenBack = 0;

    bool operator==(const MergeCounts&) const = default;
};
MergeCounts MergeCountsFor(int32_t groupSize);

}  // namespace tolvaro
