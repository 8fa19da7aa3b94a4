#pragma once

namespace tolvaro {

// How the cards of an opened card chest are dealt: columns, rows, the cell size and the card
// scale for `n` cards. Every card gets a cell: the rows are as many as the cards need.
struct CardChestGrid {
    int column = 2;
    int row = 0;
    int cellWidth = 220;
    int cellHeight = 290;
    float scale = 0.5f;

    static CardChestGrid For(int n, int itemWidth = 150, int itemHeight = 190);
    // Cards in row `r` of `n` cards.
    int CardsInRow(int r, int n) const;
    bool operator==(const CardChestGrid&) const = default;
};

}  // namespace tolvaro
