#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/IEventParam.h"
#include "engine/Json.h"
#include "model/Item.h"
#include "model/SlotWinLevel.h"
#include "model/TargetInfo.h"

namespace tolvaro {

// The outcome of one spin as the server decided it. The client only carries it to the reels and
// to the settlement; it never derives an outcome of its own.
class HSpinResult {
  public:
    Item item{ItemType::None, 0};  // itemCount is per bet unit
    int32_t bet = 0;
    std::vector<int32_t> targetIndices;  // per reel: the strip index that ends on the centre row
    std::vector<int32_t> symbolIds;
    std::vector<std::vector<int32_t>> classicIndices;  // only when sent
    std::optional<int32_t> spins;  // the server's count after this spin, when sent
    int64_t spinsRecoverTime = 0;  // ms; the next spin comes an hour later

    const std::optional<TargetInfo>& targetInfo() const { return _targetInfo; }
    void setTargetInfo(std::optional<TargetInfo> info) { _targetInfo = std::move(info); }
    int32_t reelsId() const { return _reelsId; }
    void setReelsId(int32_t id) { _reelsId = id; }

    // None for an absent or null node; anything but an object is logged and gives none.
    static std::optional<HSpinResult> Parse(const json::value* node);

    // The amount the spin grants: itemCount times the bet the server applied.
    int64_t Amount() const { return item.itemCount * bet; }

  private:
    std::optional<TargetInfo> _targetInfo;
    int32_t _reelsId = 0;  // 2: the live-event reel set
};

// "ShowSpinResult": the text of the win for the slot's result label. Raised without a record,
// the event clears the label.
struct SpinResultEventParam : IEventParam {
    std::string SpinResultText;
    int64_t coinValue = 0;
    int64_t coinBoomValue = 0;
};

// "OnSpinCost": a spin the server answered cost this bet; the battle pass, beside the slot,
// counts it for its spend-spins quests.
struct SpinCostEventParam : IEventParam {
    int32_t bet = 0;
};

enum class HSlotState { ready = 0, spinning = 1, settle = 2 };

// One symbol of the configured symbol list.
struct HSlotSymbol {
    int32_t symbolId = 0;
    std::string symbolName;
    std::string symbolPath;
    std::string symbolBlurPath;
};

struct Color4 {
    float r = 1, g = 1, b = 1, a = 1;
};

// For each reel, the row of a panel that the line runs through.
struct HSlotPayLine {
    std::vector<int32_t> rows;
    Color4 color;
};

struct HSlotWinLine {
    int32_t lineIndex = 0;
    int32_t num = 0;
    int32_t winRate = 0;
    HSlotWinLine(int32_t lineIndex, int32_t num, int32_t winRate)
        : lineIndex(lineIndex), num(num), winRate(winRate) {}
};

// A pay-table row: which symbols a line must show (type 0 in order, type 1 in any order with 0
// matching anything) and what it pays.
struct HClassicPayTableItem {
    int32_t index = 0;
    int32_t type = 0;
    std::vector<int32_t> symbols;
    Item pay{ItemType::None, 0};

    static HClassicPayTableItem Parse(const json::value& node);
    // `pay` when the line matches, else Item::ITEM_NONE.
    const Item& CalculatePay(const std::vector<int32_t>& symbolValuesOnLine) const;
};

}  // namespace tolvaro
