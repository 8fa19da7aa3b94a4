/*
 * Keeps one set of symbol strips with a current and a target index per reel, and turns these into
 * symbols, row gaps and win levels. init() has to load a set first; until then the reel count is 0
 * and the per-reel queries give 0. A spin sets its stops with UpdateTargetIndices(), places each
 * reel relative to its target through the gap calls, and ends with OnReelStopped(). Positions are
 * wrapped by Mod(), so a strip behaves as a ring.
 */
#include "slot/reels/SlotReels.h"

#include <boost/json.hpp>
#include <random>

#include "engine/Log.h"
#include "model/MessageReaders.h"

namespace tolvaro {
namespace {

std::mt19937& Rng() {
    // Seeded once, on first use, then shared by the start positions and the random panels.
    static std::mt19937 rng{std::random_device{}()};
    return rng;
}

int RandomIndex(int len) {
    // The distribution includes its upper bound, hence len - 1: a length of 10 gives 0 to 9. A
    // length of 0 must not reach it, since the range would end below its start.
    return len > 0 ? std::uniform_int_distribution<int>(0, len - 1)(Rng()) : 0;
}

}  // namespace

// Stores the sets as text again, so that template strips take the same path as configured ones. An
// absent key leaves its text as it was, and the loaded reels do not change until init() runs.
void SlotReels::ReadTemplate(const boost::json::object& fields) {
    if (const auto* reels = fields.if_contains("reels"))
        m_reelsConfig = json::Serialize(*reels);
    if (const auto* reels = fields.if_contains("activityReels"))
        m_reelsActivityConfig = json::Serialize(*reels);
}

bool SlotReels::init() {
    // If several flags are set, the first in this order wins.
    const std::string& text = SlotsActivity  ? m_reelsActivityConfig
                              : SlotsClassic ? m_reelsClassicConfig
                              : SlotsQuest   ? m_reelsQuestConfig
                                             : m_reelsConfig;
    auto doc = json::Parse(text, "SlotReels");
    if (!doc || !doc->is_object()) {
        Log::Error("SlotReels", "init(): the reel set is not a JSON object");
        return false;
    }
    json::Reader r(*doc, "SlotReels");
    auto reels = msg::IntArrays(r, "reels");
    if (reels.empty()) {
        Log::Error("SlotReels", "init(): the reel set has no reels");
        return false;
    }
    // The checks work on the local `reels` and the members are written only after the last of
    // them, which is what keeps the loaded set whole on a refusal. Later code indexes the strips
    // without testing for an empty one, so it relies on this loop.
    for (size_t c = 0; c < reels.size(); ++c) {
        if (reels[c].empty()) {
            Log::Error("SlotReels", "init(): reel " + std::to_string(c) + " has an empty strip");
            return false;
        }
    }
    _reelsId = msg::Int32(r, "id");
    _reels = std::move(reels);
    const size_t n = _reels.size();
    _currentIndices.assign(n, 0);
    _targetIndices.assign(n, 0);
    _targetSymbolIds.assign(n, 0);
    // The failure stops belong to the strips they index, so they are found again for every set:
    // a position kept from another set would stop the reel on some other symbol.
    _timeoutIndices.assign(n, -1);
    const auto& stopSymbols = SlotsQuest ? _questTimeoutSymbolIds : _timeoutSymbolIds;
    for (size_t c = 0; c < n; ++c) {
        const auto& strip = _reels[c];
        // The first match counts: on a strip 5, 3, 1, 3 the stop symbol 3 gives position 1. A reel
        // beyond the symbol list keeps -1 and gets the fallback below.
        if (c < stopSymbols.size()) {
            for (size_t i = 0; i < strip.size(); ++i) {
                if (strip[i] == stopSymbols[c]) {
                    _timeoutIndices[c] = static_cast<int32_t>(i);
                    break;
                }
            }
        }
        if (_timeoutIndices[c] < 0) {
            Log::Warning("SlotReels", "init(): reel " + std::to_string(c) + " of set " +
                                          std::to_string(_reelsId) +
                                          " has no failure symbol; a failed spin stops at 0");
            _timeoutIndices[c] = 0;
        }
        _currentIndices[c] = RandomIndex(static_cast<int>(strip.size()));
    }
    return true;
}

int SlotReels::GetReelLen(int col) const {
    return col >= 0 && col < ReelCount() ? static_cast<int>(_reels[col].size()) : 0;
}

int SlotReels::GetSymbolId(int col, int row) const {
    const int len = GetReelLen(col);
    if (len == 0)
        return 0;
    // `row` is an offset from the current index and may be negative: at index 0 on a strip of 20,
    // row -1 reads position 19.
    return _reels[col][Mod(static_cast<int64_t>(_currentIndices[col]) + row, len)];
}

// Counts the rows forward from the current index to the target, from 0 to len - 1: on a strip of
// 20, from 18 to 3 is 5.
int SlotReels::GetIndexGap(int col) const {
    const int len = GetReelLen(col);
    return len ? Mod(static_cast<int64_t>(_targetIndices[col]) - _currentIndices[col], len) : 0;
}

// The inverse of GetIndexGap(): the target stays and the current index moves to `gap` rows before
// it. With target 3, length 20 and gap 5 it becomes 18.
void SlotReels::SetIndexGap(int col, int gap) {
    const int len = GetReelLen(col);
    if (len)
        _currentIndices[col] = Mod(static_cast<int64_t>(_targetIndices[col]) - gap, len);
}

int SlotReels::GetCurrentIndex(int col) const {
    return col >= 0 && col < ReelCount() ? _currentIndices[col] : 0;
}

void SlotReels::UpdateTargetIndices(const std::vector<int32_t>& indices) {
    for (int c = 0; c < ReelCount(); ++c) {
        const int len = GetReelLen(c);
        if (c >= static_cast<int>(indices.size())) {
            Log::Error("SlotReels", "UpdateTargetIndices(): no stop for reel " + std::to_string(c));
            _targetIndices[c] = 0;
            continue;
        }
        if (indices[c] < 0 || indices[c] >= len) {
            Log::Error("SlotReels", "UpdateTargetIndices(): stop " + std::to_string(indices[c]) +
                                        " is outside reel " + std::to_string(c) + " of set " +
                                        std::to_string(_reelsId) + " (length " +
                                        std::to_string(len) + ")");
        }
        // On a strip of 20, a stop of 22 becomes 2 and -1 becomes 19. Later lookups therefore find
        // a valid target.
        _targetIndices[c] = Mod(indices[c], len);
    }
}

void SlotReels::OnReelStopped(int col) {
    if (col >= 0 && col < ReelCount())
        _currentIndices[col] = _targetIndices[col];
}

// Refills one member buffer and returns a reference to it, so the next call changes what an
// earlier caller still holds.
const std::vector<int32_t>& SlotReels::GetTargetSymbolIds() {
    for (int c = 0; c < ReelCount(); ++c)
        _targetSymbolIds[c] = _reels[c][Mod(_targetIndices[c], GetReelLen(c))];
    return _targetSymbolIds;
}

// Judges the targets, not the current indices, so the level is known before the reels stop. With
// three reels, three 100s are a big win; three 101s, or two 100s beside any other symbol, a medium
// one; a lone 100 or 101 a small one.
SlotWinLevel SlotReels::GetTargetWinLevel() const {
    int big = 0, small = 0;
    for (int c = 0; c < ReelCount(); ++c) {
        const int32_t id = _reels[c][Mod(_targetIndices[c], GetReelLen(c))];
        if (id == 100)
            ++big;
        else if (id == 101)
            ++small;
    }
    const int n = ReelCount();
    if (n > 0 && big == n)
        return SlotWinLevel::BigWin;
    // The test n > 1 matters for a single reel: n - 1 is then 0, and a reel showing neither symbol
    // would pass as a medium win.
    if ((n > 0 && small == n) || (n > 1 && big == n - 1))
        return SlotWinLevel::MediumWin;
    if (big + small > 0)
        return SlotWinLevel::SmallWin;
    return SlotWinLevel::None;
}

std::string SlotReels::getTargetWinLevelStr(SlotWinLevel level) {
    switch (level) {
        case SlotWinLevel::SmallWin:
            return "slot_small_coins";
        case SlotWinLevel::MediumWin:
            return "slot_medium_coins";
        case SlotWinLevel::BigWin:
            return "slot_big_coins";
        default:
            return "slot_no_coin";
    }
}

std::vector<std::vector<int32_t>> SlotReels::GenerateRandomResult(int rowCount) {
    std::vector<std::vector<int32_t>> panel;
    for (int attempt = 0; attempt < kMaxRandomPanelDraws; ++attempt) {
        panel.assign(ReelCount(), std::vector<int32_t>(std::max(rowCount, 0)));
        for (int c = 0; c < ReelCount(); ++c) {
            const int len = GetReelLen(c);
            const int t = RandomIndex(len);
            // Overwritten on each draw, so the targets match the returned panel even when the last
            // draw is not valid.
            _targetIndices[c] = t;
            // The drawn index lands on row rowCount / 2: with 3 rows and t = 0 on a strip of 10,
            // the panel shows positions 9, 0 and 1.
            for (int j = 0; j < rowCount; ++j)
                panel[c][j] = _reels[c][Mod(static_cast<int64_t>(t) + j - rowCount / 2, len)];
        }
        if (IsPanelValid(panel))
            return panel;
    }
    Log::Warning("SlotReels", "GenerateRandomResult(): no valid panel in " +
                                  std::to_string(kMaxRandomPanelDraws) + " draws");
    return panel;
}

bool SlotReels::IsPanelValid(const std::vector<std::vector<int32_t>>& panel) const {
    bool has100 = false, has101 = false;
    for (size_t c = 0; c < panel.size(); ++c) {
        // A reel without a pay line entry is judged on row 0, and a row outside the panel is
        // skipped. Several 100s alone, or several 101s alone, stay valid.
        const int row = c < _payLine.rows.size() ? _payLine.rows[c] : 0;
        if (row < 0 || row >= static_cast<int>(panel[c].size()))
            continue;
        has100 |= panel[c][row] == 100;
        has101 |= panel[c][row] == 101;
    }
    return !(has100 && has101);
}

}  // namespace tolvaro
