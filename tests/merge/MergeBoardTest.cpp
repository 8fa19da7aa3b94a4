/*
 * Checks the board's rules without a server or a screen: row count, group search, ring search for
 * a free cell, merge counts, filling, guids and icon names. Boards are written as text rows and
 * turned into MergeBoard by BoardOf, and results are compared as cell indexes, which count row by
 * row with seven cells to a row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "merge/MergeBoard.h"
#include "merge/MergeGuidGenerator.h"
#include "merge/MergeManager.h"

namespace tolvaro {
namespace {

// Item ids of the top gun and shovel. AccessNeighbors takes them as arguments and returns just the
// drop cell and the dragged cell for such pieces, so they never form a group of three.
constexpr int64_t kGun10 = 10, kShovel10 = 110;

// A board from rows of item ids ("." empty); "c" after an id marks a merged piece still
// cooling down, "m" a merged piece whose cool-down has ended (both with guid 200000 + id).
MergeBoard BoardOf(const std::vector<std::string>& rows) {
    MergeBoard board(static_cast<int32_t>(rows.size()));
    for (int32_t r = 0; r < static_cast<int32_t>(rows.size()); ++r) {
        std::string_view row = rows[r];
        int32_t c = 0;
        size_t i = 0;
        while (i < row.size()) {
            // The last cell has no space after it, so the end of the row closes it; i then moves
            // past the row's size and the loop stops.
            size_t end = row.find(' ', i);
            if (end == std::string_view::npos)
                end = row.size();
            const std::string_view cell = row.substr(i, end - i);
            if (cell != ".") {
                // stoi stops at the first character that is not a digit, so "103c" gives 103 and
                // the trailing letter is left for the checks below.
                const int32_t id = std::stoi(std::string(cell));
                if (cell.back() == 'c')
                    board.Set(WeaponTile(r, c), EquipInfo(200000 + id, id, 1, 5000));
                else if (cell.back() == 'm')
                    board.Set(WeaponTile(r, c), EquipInfo(200000 + id, id, 1, -1));
                else
                    board.Set(WeaponTile(r, c), EquipInfo(id, 1));
            }
            ++c;
            i = end + 1;
        }
    }
    return board;
}

std::vector<int32_t> Indexes(const std::vector<WeaponTile>& tiles) {
    std::vector<int32_t> out;
    for (const WeaponTile& t : tiles)
        out.push_back(t.index);
    return out;
}

TEST(MergeBoardRows, FollowTheScreenHeightFromOneRowToTenAndSevenOnATablet) {
    // Heights that give N rows by the formula, 45 units into the row.
    for (int n = 3; n <= 13; ++n) {
        SCOPED_TRACE(n);
        // The extra 45 units put the height in the middle of a row, away from rounding at the
        // edge: for n = 3 it is 715, and (715 - 400) / 90 = 3.5 gives 3 rows.
        const float height = 400.0f + 90.0f * static_cast<float>(n) + 45.0f;
        EXPECT_EQ(MergeManager::BoardRows(height, 0, false), std::min(n, 10));
        EXPECT_EQ(MergeManager::BoardRows(height, 0, true), 7);
    }
    struct Case {
        float height, inset;
        int32_t rows;
    };
    // The inset shortens the height whatever its sign: 1210 with -90 or 90 leaves 720 units, or 8
    // rows. A height of 489 leaves 89 units, less than one row, and is raised to 1; 1480 with -44
    // would give 11 rows and is cut to 10.
    for (Case c : {Case{400 + 90 * 9, -90, 8}, Case{400 + 90 * 9, 90, 8}, Case{489, 0, 1},
                   Case{300, 0, 1}, Case{0, 0, 1}, Case{400 + 90 * 12, -44, 10}}) {
        SCOPED_TRACE(std::to_string(c.height) + " " + std::to_string(c.inset));
        EXPECT_EQ(MergeManager::BoardRows(c.height, c.inset, false), c.rows);
    }
    EXPECT_EQ(MergeBoard(0).rows(), 1) << "a board always has a row";
}

TEST(MergeBoardGroups, AreTheIdenticalFinishedPiecesTouchingTheDropCell) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        WeaponTile from, to;
        std::vector<int32_t> group;
    };
    // Expected groups start with the drop cell, then the dragged cell, then the neighbours found.
    // In the last case 8 and 7 come first, then 1 above and 15 below; 7 on the left is already in,
    // 9 follows on the right, and 22 is reached from 15.
    const std::vector<Case> cases = {
        {"three in a row", {"1 1 1 . . . ."}, {0, 2}, {0, 1}, {1, 2, 0}},
        {"a pair", {"1 1 . . . . .", "2 . . . . . ."}, {0, 0}, {0, 1}, {1, 0}},
        {"the dragged piece cools down", {"1c 1m 1m . . . ."}, {0, 0}, {0, 1}, {}},
        {"the target cools down", {"1m 1c 1m . . . ."}, {0, 0}, {0, 1}, {}},
        {"finished merged pieces of one guid", {"1m 1m 1m . . . ."}, {0, 2}, {0, 1}, {1, 2, 0}},
        {"different pieces", {"1 2 2 . . . ."}, {0, 0}, {0, 1}, {}},
        {"an empty target", {"1 . 1 . . . ."}, {0, 0}, {0, 1}, {}},
        {"top-level guns stay a pair", {"10 10 10 . . . ."}, {0, 2}, {0, 1}, {1, 2}},
        {"top-level shovels stay a pair",
         {"110 110 . . . . .", "110 . . . . . ."},
         {0, 0},
         {0, 1},
         {1, 0}},
        // The pieces at 0,3 and 1,4 touch only the dragged piece's old cell.
        {"the old cell is not searched",
         {"1 . 1 1 . . .", ". . . 1 1 . ."},
         {0, 3},
         {0, 0},
         {0, 3}},
        {"breadth first: up, down, left, right",
         {". 3 . . . . .", "3 3 3 . . . .", ". 3 . . . . .", ". 3 . . . . ."},
         {1, 0},
         {1, 1},
         {8, 7, 1, 15, 9, 22}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MergeBoard board = BoardOf(c.rows);
        EXPECT_EQ(Indexes(board.AccessNeighbors(c.from, c.to, kGun10, kShovel10)), c.group);
    }
}

// Each ring starts straight above the centre. Around cell 24 (row 3, column 3) ring 1 runs 17, 18,
// 25, 32, 31, 30, 23, 16, and ring 2 starts at 10, two rows up. Cells off the board are skipped,
// so from the corner 0 the walk is 1, 8, 7 and then 2 from ring 2.
TEST(MergeBoardRings, WalkEachRingFromTheTopEdgeClockwise) {
    struct Case {
        const char* name;
        int32_t rows;
        WeaponTile at;
        size_t take;
        std::vector<int32_t> order;
    };
    // Each free cell found is filled before the next search.
    const std::vector<Case> cases = {
        {"the middle: ring 1 then ring 2", 8, {3, 3}, 10, {17, 18, 25, 32, 31, 30, 23, 16, 10, 11}},
        {"a corner skips the edges off the board", 8, {0, 0}, 4, {1, 8, 7, 2}},
        {"the right edge", 3, {1, 6}, 5, {6, 20, 19, 12, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MergeBoard board(c.rows);
        board.Set(c.at, EquipInfo(1, 1));
        std::vector<int32_t> order;
        for (size_t k = 0; k < c.take; ++k) {
            // Passing the same tile twice accepts truly empty cells only. With two different
            // tiles, the first one counts as free even while its piece still lies there, as the
            // full board below shows.
            auto tile = board.EmptyTile(c.at, c.at);
            ASSERT_TRUE(tile);
            order.push_back(tile->index);
            board.Set(*tile, EquipInfo(2, 1));
        }
        EXPECT_EQ(order, c.order);
    }
    MergeBoard full(1);
    for (int32_t c = 0; c < kMergeMapWidth; ++c)
        full.Set(WeaponTile(0, c), EquipInfo(1, 1));
    EXPECT_FALSE(full.EmptyTile({0, 3}, {0, 3})) << "a full board has no free cell";
    EXPECT_EQ(full.EmptyTile({0, 5}, {0, 3}), WeaponTile(0, 5))
        << "the dragged piece's own cell counts as free";
    EXPECT_EQ(full.SelfOrEmptyTile({0, 2}), std::nullopt);
    // Cell 6 is six rings away from cell 0, so the search may not stop at a ring count taken from
    // the single row.
    full.Set({0, 6}, std::nullopt);
    EXPECT_EQ(full.EmptyTile({0, 0}, {0, 0}), WeaponTile(0, 6))
        << "on a board of one row the rings still reach the far columns";
}

TEST(MergeBoardCounts, MakeTwoPiecesPerFiveAndOnePerRestOfThree) {
    struct Case {
        int32_t n;
        MergeCounts counts;
    };
    // The counts are new pieces, consumed pieces and pieces left over. Eight splits into 5 + 3,
    // which makes 2 + 1 = 3 new pieces with nothing over; seven makes 2 from five and leaves 2,
    // too few for another three.
    for (Case c : {Case{2, {0, 0, 0}}, Case{3, {1, 3, 0}}, Case{4, {1, 3, 1}}, Case{5, {2, 5, 0}},
                   Case{6, {2, 5, 1}}, Case{7, {2, 5, 2}}, Case{8, {3, 8, 0}}, Case{9, {3, 8, 1}},
                   Case{10, {4, 10, 0}}, Case{13, {5, 13, 0}}}) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(MergeCountsFor(c.n), c.counts);
    }
}

TEST(MergeBoardFill, PlacesStacksRowByRowAndLeavesWhatFindsNoCell) {
    MergeBoard board = BoardOf({"1 . . 1 . . .", ". . . . . . ."});
    // Twelve of the 14 cells are free. Three pieces of item 2 take cells 1, 2 and 4, nine of item
    // 101 take cells 5 to 13, and one 101 and both pieces of item 3 are left.
    const auto fill = board.FillEmptyCells(
        {EquipInfo(5, 0), EquipInfo(2, 3), EquipInfo(7, -2), EquipInfo(101, 10), EquipInfo(3, 2)});
    EXPECT_EQ(Indexes(fill.placed), (std::vector<int32_t>{1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    EXPECT_EQ(board.At({0, 4})->itemId, 2);
    EXPECT_EQ(board.At({0, 5})->itemId, 101);
    // A cell holds one piece, so the stack of ten is split as it is placed.
    EXPECT_EQ(board.At({0, 5})->itemCount, 1);
    ASSERT_EQ(fill.left.size(), 2u) << "counts of 0 and below leave nothing over";
    EXPECT_EQ(fill.left[0], EquipInfo(101, 1));
    EXPECT_EQ(fill.left[1], EquipInfo(3, 2));
}

TEST(MergeGuids, NeverRepeatWithinAMillisecondOrAfterTheClockStepsBack) {
    MergeGuidGenerator guids;
    // The results follow the larger of the time times 100 and the last guid plus one. At 900 the
    // time gives only 90000, so the last guid 100001 decides and 100002 comes out.
    EXPECT_EQ(guids.Next(1000), 100000);
    EXPECT_EQ(guids.Next(1000), 100001);
    EXPECT_EQ(guids.Next(900), 100002) << "the clock was set back";
    EXPECT_EQ(guids.Next(2000), 200000);
    guids.Reserve(500000);
    EXPECT_EQ(guids.Next(2000), 500001) << "guids already on the board are never handed out";
}

TEST(MergeIcons, NameTheLineAndLevel) {
    // Shovel ids are 100 plus the level, while gun ids are the level itself.
    EXPECT_EQ(MergeManager::getWeaponIconName(7), "icon_gun_7");
    EXPECT_EQ(MergeManager::getWeaponIconName(103), "icon_shovel_3");
    EXPECT_EQ(MergeManager::getWeaponBigIconName(110), "icon_shovel_10_big");
}

}  // namespace
}  // namespace tolvaro
