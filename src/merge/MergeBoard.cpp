/*
 * Holds the grid as one flat vector addressed by a tile's index and answers placement questions
 * about it. AccessNeighbors finds the group a drop would merge, EmptyTile and SelfOrEmptyTile find
 * room for pieces, and FillEmptyCells moves stacks onto free cells. The searches leave the grid
 * unchanged; Set, Clear and FillEmptyCells write to it. MergeCountsFor is plain arithmetic on a
 * group's size.
 */
#include "merge/MergeBoard.h"

#include <algorithm>
#include <array>
#include <deque>

#include "engine/Log.h"

namespace tolvaro {
namespace {
constexpr const char* kTag = "MergeBoard";
// At() returns a reference, so its answer for a cell off the board must outlive the call.
const std::optional<EquipInfo> kNoPiece;

// A merged piece counts as cooling even at upgradeTime 0; it takes a negative value to end that. A
// guid of exactly 100000 is not above the limit and never cools.
bool CoolingDown(const EquipInfo& piece) {
    return piece.guid > MergeBoard::kGuidMin && piece.upgradeTime >= 0;
}
}  // namespace

// The cell count uses the clamped `_rows`, which is declared before `_cells` and so initialised
// first: a request for 0 rows gives one row of 7 cells.
MergeBoard::MergeBoard(int32_t rows)
    : _rows(std::max(rows, 1)), _cells(static_cast<size_t>(_rows * kMergeMapWidth)) {}

const std::optional<EquipInfo>& MergeBoard::At(const WeaponTile& tile) const {
    if (!Contains(tile.row, tile.col))
        return kNoPiece;
    return _cells[static_cast<size_t>(tile.index)];
}

void MergeBoard::Set(const WeaponTile& tile, std::optional<EquipInfo> piece) {
    if (!Contains(tile.row, tile.col)) {
        Log::Error(kTag, "Set(): cell " + std::to_string(tile.row) + "," +
                             std::to_string(tile.col) + " is off the board");
        return;
    }
    _cells[static_cast<size_t>(tile.index)] = std::move(piece);
}

void MergeBoard::Clear() {
    std::fill(_cells.begin(), _cells.end(), std::nullopt);
}

std::vector<WeaponTile> MergeBoard::AccessNeighbors(const WeaponTile& from, const WeaponTile& to,
                                                    int64_t maxGunId, int64_t maxShovelId) const {
    const auto& dragged = At(from);
    const auto& target = At(to);
    if (!target || !dragged || from == to)
        return {};
    // Pieces are identical when their guids match; itemId plays no part in this test.
    if (CoolingDown(*dragged) || target->guid != dragged->guid || CoolingDown(*target))
        return {};
    std::vector<WeaponTile> result{to, from};
    std::vector<char> visited(_cells.size(), 0);
    visited[static_cast<size_t>(from.index)] = 1;
    // A top-level piece has no next level: two of them are a pair, never a group.
    if (dragged->itemId == maxGunId || dragged->itemId == maxShovelId)
        return result;
    std::vector<char> inResult(_cells.size(), 0);
    inResult[static_cast<size_t>(to.index)] = inResult[static_cast<size_t>(from.index)] = 1;
    // The search starts from `to` alone. `from` is already marked and never enters the queue,
    // which is why its own neighbours are not explored.
    std::deque<WeaponTile> queue{to};
    constexpr std::array<std::array<int32_t, 2>, 4> kSteps{{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}};
    while (!queue.empty()) {
        const WeaponTile cell = queue.front();
        queue.pop_front();
        for (const auto& [dr, dc] : kSteps) {
            const int32_t r = cell.row + dr, c = cell.col + dc;
            if (!Contains(r, c))
                continue;
            const WeaponTile next(r, c);
            const auto i = static_cast<size_t>(next.index);
            const auto& piece = _cells[i];
            if (piece && piece->guid == dragged->guid && !visited[i] && !inResult[i]) {
                // Marked when queued, not when visited, so a cell reachable from two sides enters
                // the group once.
                inResult[i] = 1;
                result.push_back(next);
                queue.push_back(next);
            }
        }
        visited[static_cast<size_t>(cell.index)] = 1;
    }
    return result;
}

std::optional<WeaponTile> MergeBoard::EmptyTile(const WeaponTile& from,
                                                const WeaponTile& to) const {
    auto usable = [&](int32_t r, int32_t c) {
        if (!Contains(r, c))
            return false;
        const WeaponTile tile(r, c);
        // `from` counts as free because the dragged piece is leaving it.
        return tile == from || !_cells[static_cast<size_t>(tile.index)];
    };
    const int32_t r = to.row, c = to.col;
    // Rings wide enough to reach every cell: on a board of few rows the far columns lie
    // beyond the ring of its height, and the pieces of a merge must all find a cell.
    const int32_t rings = std::max(_rows, kMergeMapWidth);
    for (int32_t i = 1; i <= rings; ++i) {
        // An edge is walked when its own row or column lies on the board; its ends may still stick
        // out, and usable() turns those cells down.
        const bool top = r - i >= 0, right = c + i < kMergeMapWidth, bottom = r + i < _rows,
                   left = c - i >= 0;
        if (top)
            for (int32_t col = c; col <= c + i; ++col)
                if (usable(r - i, col))
                    return WeaponTile(r - i, col);
        if (right)
            for (int32_t row = r - i; row <= r + i; ++row)
                if (usable(row, c + i))
                    return WeaponTile(row, c + i);
        if (bottom)
            for (int32_t col = c + i; col >= c - i; --col)
                if (usable(r + i, col))
                    return WeaponTile(r + i, col);
        if (left)
            for (int32_t row = r + i; row >= r - i; --row)
                if (usable(row, c - i))
                    return WeaponTile(row, c - i);
        if (top)
            for (int32_t col = c - i; col <= c; ++col)
                if (usable(r - i, col))
                    return WeaponTile(r - i, col);
    }
    return std::nullopt;
}

std::optional<WeaponTile> MergeBoard::SelfOrEmptyTile(const WeaponTile& dest) const {
    // At() is also empty for a cell off the board, so Contains has to be asked too, or such a
    // `dest` would be returned as free.
    if (Contains(dest.row, dest.col) && !At(dest))
        return dest;
    return EmptyTile(dest, dest);
}

MergeBoard::Fill MergeBoard::FillEmptyCells(const std::vector<EquipInfo>& stacks) {
    Fill fill;
    std::vector<EquipInfo> rest = stacks;
    auto stack = rest.begin();
    // Moves on to the next stack that still has pieces. Stacks with counts 2, 0 and 3 and four
    // free cells place two of the first and two of the third, leaving one of the third in `left`.
    auto nextStack = [&] {
        while (stack != rest.end() && stack->itemCount < 1)
            ++stack;
    };
    nextStack();
    for (size_t i = 0; i < _cells.size() && stack != rest.end(); ++i) {
        if (_cells[i])
            continue;
        _cells[i] = EquipInfo(stack->guid, stack->itemId, 1, stack->upgradeTime);
        fill.placed.push_back(WeaponTile::FromIndex(static_cast<int32_t>(i)));
        --stack->itemCount;
        nextStack();
    }
    for (const EquipInfo& s : rest)
        if (s.itemCount > 0)
            fill.left.push_back(s);
    return fill;
}

// Groups below three give all zeros, givenBack included. For 9 pieces q = 1, r = 4 and t = 1:
// three new pieces, 8 consumed, 1 given back. For 7, r = 2 and t = 0: two new, 5 consumed, 2 given
// back.
MergeCounts MergeCountsFor(int32_t groupSize) {
    if (groupSize < 3)
        return {};
    const int32_t q = groupSize / 5, r = groupSize % 5, t = r / 3;
    return {2 * q + t, 5 * q + 3 * t, r - 3 * t};
}

}  // namespace tolvaro
