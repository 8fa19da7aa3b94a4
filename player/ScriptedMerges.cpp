/*
 * Performs a fixed list of drags on the merge board in one call, then polls the manager's cached
 * request list until it is empty. Tick is written for repeated calls and does nothing until the
 * player scene and the merge manager exist. _waiting carries the list's last seen length between
 * calls, so a shorter list means replies have come in. A refused drag sets _done without
 * _finished, which is how a caller tells the two endings apart.
 */
#include "player/ScriptedMerges.h"

#include "engine/Log.h"
#include "player/SessionView.h"

namespace tolvaro::player {

void ScriptedMerges::Tick() {
    using namespace tolvaro;
    if (_done || !InPlayerScene() || !MergeManager::HasInstance())
        return;
    MergeManager& merge = MergeManager::Instance();
    if (!_dragged) {
        _dragged = true;
        const std::pair<WeaponTile, WeaponTile> drags[] = {
            {{0, 2}, {0, 1}}, {{0, 6}, {0, 5}}, {{1, 2}, {1, 1}}};
        for (const auto& [from, to] : drags) {
            const auto group = merge.getAccessNeighbor(from, to);
            const auto placed = merge.mergeWeapon(group);
            if (placed.empty()) {
                Log::Error(
                    kTag, "the merge board refused the drag onto cell " + std::to_string(to.index));
                _done = true;
                return;
            }
            const auto& piece = merge.getMapData().At(placed.front());
            Log::Info(kTag, "the player merges " + std::to_string(group.size()) +
                                " pieces onto cell " + std::to_string(to.index) + ": " +
                                MergeManager::getWeaponIconName(piece->itemId) +
                                " cooling down; merge seq " + std::to_string(merge.MergeSeqId()) +
                                " queued");
        }
        _waiting = merge.cacheMergeRequestList().size();
        return;
    }
    const size_t left = merge.cacheMergeRequestList().size();
    // Logs one line per request gone since the last call, oldest first. With MergeSeqId() at 3,
    // _waiting at 3 and one request left, it logs 3 - 3 + 1 = 1, then 3 - 2 + 1 = 2, and stops
    // with _waiting at 1. The numbers hold while the cached requests are numbered consecutively up
    // to MergeSeqId().
    for (; _waiting > left; --_waiting)
        Log::Info(kTag, "the server confirmed merge seq " +
                            std::to_string(merge.MergeSeqId() - static_cast<int>(_waiting) + 1) +
                            (left ? "; the next one goes out" : "; the board is in step"));
    if (left == 0) {
        _done = true;
        _finished = true;
        Log::Info(kTag, "the merge board's first rows: " + FirstRows(merge));
    }
}

std::string ScriptedMerges::FirstRows(const tolvaro::MergeManager& merge) {
    std::string rows;
    for (int32_t r = 0; r < 2; ++r) {
        for (int32_t c = 0; c < tolvaro::MergeManager::MAP_WIDTH; ++c) {
            const auto& piece = merge.getMapData().At(tolvaro::WeaponTile(r, c));
            rows += piece ? std::to_string(piece->itemId) : ".";
            rows += ' ';
        }
        rows += r ? "" : "/ ";
    }
    return rows;
}

}  // namespace tolvaro::player
