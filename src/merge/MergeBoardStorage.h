#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "merge/MergeBoard.h"
#include "model/EquipInfo.h"

namespace tolvaro {

// The bubble reserve: one stack per guid.
using BubbleDic = std::map<int64_t, EquipInfo>;

// The board as saved on the device (the per-player "WeaponMapData"): {"map": {cell index:
// piece}, "bubble": {guid: stack}}, pieces in their JSON form.
struct SavedBoard {
    std::vector<std::pair<int32_t, EquipInfo>> cells;  // by cell index, ascending
    BubbleDic bubbles;
};

// The text to save. A piece whose count is not 1 is logged and set to 1, on the board too.
std::string SavedBoardText(MergeBoard& board, const BubbleDic& bubbles);
// None (logged) for text that is not a saved board: a cell that holds other than one piece or
// is named twice, or a bubble stack of no pieces, is not one.
std::optional<SavedBoard> ParseSavedBoard(std::string_view text);
// Whether the saved pieces, summed by guid, are the server's equipment list: as many guids
// as the list has entries of one piece or more, and each such entry's count equal to its
// guid's sum. Item ids and cool-downs are not compared.
bool MatchesServerList(const SavedBoard& saved, const std::vector<EquipInfo>& serverList);
// The equipment list the board, the reserve and the stacks still to be placed make: one entry
// per guid (item id and cool-down of its first piece), counts summed, cells row by row first.
std::vector<EquipInfo> BoardEquipList(const MergeBoard& board, const BubbleDic& bubbles,
                                      const std::vector<EquipInfo>& toPlace);
// The board's guids, one line per row, 0 for an empty cell (the debug log's picture).
std::string BoardPicture(const MergeBoard& board);

}  // namespace tolvaro
