/*
 * Writes the board and its bubbles as JSON text, reads that text back and checks the result
 * against the server's equipment list. The text has a "map" object keyed by cell index and a
 * "bubble" object keyed by guid. Parsing is all or nothing: one bad entry discards the whole save
 * instead of restoring part of it. Counts per guid are the common measure, used by
 * MatchesServerList to compare and by BoardEquipList to merge cells and stacks into one list.
 */
#include "merge/MergeBoardStorage.h"

#include <boost/json.hpp>

#include <algorithm>
#include <charconv>
#include <limits>
#include <map>
#include <set>

#include "engine/Json.h"
#include "engine/Log.h"

namespace tolvaro {
namespace {
constexpr const char* kTag = "MergeBoardStorage";

// The whole key must be a number that fits the type: "", "12a" and "+5" give nothing. "-3" parses,
// so a caller that needs a cell index checks the sign itself, and "01" parses as 1.
template <class Int>
std::optional<Int> DecimalKey(std::string_view key) {
    Int value{};
    const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), value);
    if (ec != std::errc() || end != key.data() + key.size())
        return std::nullopt;
    return value;
}

// A missing member, a JSON null and a value of another type all give null, so the parser treats
// such a section as empty and does not reject the save.
const json::object* Member(const json::object& root, std::string_view key) {
    const json::value* v = root.if_contains(key);
    if (v == nullptr || v->is_null())
        return nullptr;
    return v->if_object();
}
}  // namespace

std::string SavedBoardText(MergeBoard& board, const BubbleDic& bubbles) {
    json::object map, bubble;
    for (int32_t i = 0; i < board.cellCount(); ++i) {
        const WeaponTile tile = WeaponTile::FromIndex(i);
        std::optional<EquipInfo> piece = board.At(tile);
        if (!piece)
            continue;
        if (piece->itemCount != 1) {
            Log::Error(kTag, "erroc count on : " + std::to_string(tile.row) + "," +
                                 std::to_string(tile.col) + " --- " + std::to_string(i) +
                                 " , : " + std::to_string(piece->itemCount));
            // `piece` is a copy, so the corrected count is also stored back; otherwise the board
            // would differ from the text just written.
            piece->itemCount = 1;
            board.Set(tile, piece);
        }
        map[std::to_string(i)] = piece->toJson();
    }
    for (const auto& [guid, stack] : bubbles)
        bubble[std::to_string(guid)] = stack.toJson();
    json::object root;
    root["map"] = std::move(map);
    root["bubble"] = std::move(bubble);
    return json::Serialize(root);
}

std::optional<SavedBoard> ParseSavedBoard(std::string_view text) {
    auto doc = json::Parse(text, kTag);
    if (!doc || !doc->is_object()) {
        Log::Error(kTag, "the saved board is not a JSON object; it is discarded");
        return std::nullopt;
    }
    SavedBoard saved;
    if (const json::object* map = Member(doc->get_object(), "map")) {
        for (const auto& [key, value] : *map) {
            const auto index = DecimalKey<int32_t>(key);
            auto piece = EquipInfo::Parse(&value, kTag);
            // A cell holds one piece: a stack there would be cut to one by the next save.
            if (!index || *index < 0 || !piece || piece->itemCount != 1) {
                Log::Error(kTag, "the saved board has an unreadable cell; it is discarded");
                return std::nullopt;
            }
            saved.cells.emplace_back(*index, *piece);
        }
    }
    // Sorting puts equal indices side by side, which the adjacent_find below depends on.
    std::sort(saved.cells.begin(), saved.cells.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    // "1" and "01" name the same cell, and only one piece would land there.
    const auto sameCell = [](const auto& a, const auto& b) { return a.first == b.first; };
    if (std::adjacent_find(saved.cells.begin(), saved.cells.end(), sameCell) != saved.cells.end()) {
        Log::Error(kTag, "the saved board names a cell twice; it is discarded");
        return std::nullopt;
    }
    if (const json::object* bubble = Member(doc->get_object(), "bubble")) {
        for (const auto& [key, value] : *bubble) {
            auto stack = EquipInfo::Parse(&value, kTag);
            // A stack of no pieces would offset pieces elsewhere when the counts are compared.
            if (!DecimalKey<int64_t>(key) || !stack || stack->itemCount < 1) {
                Log::Error(kTag, "the saved board has an unreadable bubble; it is discarded");
                return std::nullopt;
            }
            // Bubbles are keyed by the guid inside the stack; the JSON key merely has to be a
            // number. Two entries with the same guid therefore become one stack with their counts
            // added.
            auto [it, inserted] = saved.bubbles.try_emplace(stack->guid, *stack);
            if (inserted)
                continue;
            // Subtracting from the maximum tests the sum without computing it, since the sum
            // itself could overflow. The stack's count is at least 1 here, so the subtraction
            // stays in range.
            if (it->second.itemCount > std::numeric_limits<int32_t>::max() - stack->itemCount) {
                Log::Error(kTag, "the saved board's bubbles overflow a count; it is discarded");
                return std::nullopt;
            }
            it->second.itemCount += stack->itemCount;
        }
    }
    return saved;
}

// Compares totals per guid, ignoring order, item ids and cool-downs. Two cells of guid 7 and a
// bubble of three more match a server entry of 5 for guid 7.
bool MatchesServerList(const SavedBoard& saved, const std::vector<EquipInfo>& serverList) {
    std::map<int64_t, int64_t> sums;
    for (const auto& [index, piece] : saved.cells)
        sums[piece.guid] += piece.itemCount;
    for (const auto& [guid, stack] : saved.bubbles)
        sums[stack.guid] += stack.itemCount;
    // An entry of no pieces takes no cell and is never saved: it counts as absent.
    const auto held = static_cast<size_t>(std::count_if(
        serverList.begin(), serverList.end(), [](const EquipInfo& e) { return e.itemCount >= 1; }));
    // The loop below walks the server's entries, so a guid found in the save alone would go
    // unnoticed without this comparison of sizes.
    if (sums.size() != held)
        return false;
    std::set<int64_t> seen;
    for (const EquipInfo& entry : serverList) {
        if (entry.itemCount < 1)
            continue;
        auto it = sums.find(entry.guid);
        // `seen` refuses a guid the server lists twice; the repeat would raise `held` and could
        // hide a saved guid that has no entry.
        if (it == sums.end() || it->second != entry.itemCount || !seen.insert(entry.guid).second)
            return false;
    }
    return true;
}

std::vector<EquipInfo> BoardEquipList(const MergeBoard& board, const BubbleDic& bubbles,
                                      const std::vector<EquipInfo>& toPlace) {
    std::vector<EquipInfo> list;
    std::map<int64_t, size_t> where;
    // `where` maps a guid to its position in `list`. The first piece of a guid sets its place and
    // its other fields; later ones add just their count. Cells come first, then bubbles, then
    // `toPlace`.
    auto add = [&](const EquipInfo& piece) {
        if (piece.itemCount < 1)
            return;
        auto [it, fresh] = where.try_emplace(piece.guid, list.size());
        if (fresh)
            list.push_back(piece);
        else
            list[it->second].itemCount += piece.itemCount;
    };
    for (int32_t i = 0; i < board.cellCount(); ++i)
        if (const auto& piece = board.At(WeaponTile::FromIndex(i)))
            add(*piece);
    for (const auto& [guid, stack] : bubbles)
        add(stack);
    for (const EquipInfo& stack : toPlace)
        add(stack);
    return list;
}

// One text line per row, with the guids separated by spaces and 0 for an empty cell.
std::string BoardPicture(const MergeBoard& board) {
    std::string picture;
    for (int32_t row = 0; row < board.rows(); ++row) {
        for (int32_t col = 0; col < kMergeMapWidth; ++col) {
            const auto& piece = board.At(WeaponTile(row, col));
            picture += (col ? " " : "") + std::to_string(piece ? piece->guid : 0);
        }
        picture += '\n';
    }
    return picture;
}

}  // namespace tolvaro
