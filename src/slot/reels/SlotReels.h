#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/ui/Widgets.h"
#include "model/HSpinResult.h"

namespace tolvaro {

// The reel strips of one slot and where each reel stands: the index shown on the centre row,
// the index it must stop on, and the stop of a failed spin. Knows nothing of the server.
class SlotReels : public Component, public TemplateComponent {
  public:
    // An island's slot template carries its strips: {"type": "SlotReels", "reels": {...},
    // "activityReels": {...}} with reel sets of the form below.
    void ReadTemplate(const boost::json::object& fields) override;

    static constexpr int kMaxRandomPanelDraws = 64;

    // The four reel sets as JSON texts ({"id": n, "reels": [[...], ...]}), configured with the
    // scene: normal, live event, and the two sets of the event slot.
    std::string m_reelsConfig;
    std::string m_reelsActivityConfig;
    std::string m_reelsClassicConfig;
    std::string m_reelsQuestConfig;

    bool SlotsActivity = false;
    bool SlotsClassic = false;
    bool SlotsQuest = false;

    // Loads the set the flags choose. A set that does not parse, has no reels or an empty strip
    // is refused (logged) and the loaded one is kept; false then.
    bool init();

    int ReelCount() const { return static_cast<int>(_reels.size()); }
    int GetSymbolId(int col, int row) const;
    int GetReelLen(int col) const;
    int GetIndexGap(int col) const;
    void SetIndexGap(int col, int gap);
    int GetCurrentIndex(int col) const;
    // Takes the server's stops. A missing stop reads 0 and one outside the strip is wrapped into
    // it; both are logged, since they mean the server and the client disagree on the strips.
    void UpdateTargetIndices(const std::vector<int32_t>& indices);
    const std::vector<int32_t>& GetTargetIndices() const { return _targetIndices; }
    // Per reel, the first position of that reel's failure symbol in the loaded set (0 when the
    // strip has none, logged at load).
    const std::vector<int32_t>& GetTimeoutIndices() const { return _timeoutIndices; }
    void OnReelStopped(int col);
    const std::vector<int32_t>& GetTargetSymbolIds();
    SlotWinLevel GetTargetWinLevel() const;
    static std::string getTargetWinLevelStr(SlotWinLevel level);
    // A random start panel of `rowCount` rows per reel that does not show both coin symbols on
    // the pay line; also makes the drawn indices the targets. Gives up after
    // kMaxRandomPanelDraws draws and keeps the last one (logged), so a strip set that cannot
    // avoid the pair never hangs the client.
    std::vector<std::vector<int32_t>> GenerateRandomResult(int rowCount);
    bool IsPanelValid(const std::vector<std::vector<int32_t>>& panel) const;

    const std::vector<std::vector<int32_t>>& Reels() const { return _reels; }
    int32_t ReelsId() const { return _reelsId; }
    void SetPayLine(HSlotPayLine line) { _payLine = std::move(line); }

    // Symbols on which a failed spin stops: main slot and normal event set, and the quest set.
    std::vector<int32_t> _timeoutSymbolIds{3, 2, 1};
    std::vector<int32_t> _questTimeoutSymbolIds{2100, 2102, 2103};

  private:
    static int Mod(int64_t v, int len) {
        return len > 0 ? static_cast<int>(((v % len) + len) % len) : 0;
    }

    std::vector<std::vector<int32_t>> _reels;
    std::vector<int32_t> _currentIndices;
    std::vector<int32_t> _targetIndices;
    std::vector<int32_t> _timeoutIndices;
    std::vector<int32_t> _targetSymbolIds;
    HSlotPayLine _payLine;
    int32_t _reelsId = 0;
};

}  // namespace tolvaro
