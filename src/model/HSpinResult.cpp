/*
 * Turns the spin reply into an HSpinResult and tests symbol lines against pay-table rows. Both
 * parsers start from a default object, so a missing nested item keeps the default of type None and
 * count 0. CalculatePay works on a parsed row and does not touch the spin result.
 */
#include "model/HSpinResult.h"

#include <boost/json.hpp>

#include "engine/Log.h"
#include "model/MessageReaders.h"

namespace tolvaro {

std::optional<HSpinResult> HSpinResult::Parse(const json::value* node) {
    if (!node || node->is_null())
        return std::nullopt;
    if (!node->is_object()) {
        Log::Error("HSpinResult", "Parse(): spinResult is a " + std::string(json::KindName(*node)));
        return std::nullopt;
    }
    json::Reader r(*node, "HSpinResult");
    HSpinResult result;
    if (auto item = Item::Parse(r.Value("item"), "HSpinResult.item"))
        result.item = *item;
    result._targetInfo = TargetInfo::Parse(r.Value("targetInfo"), "HSpinResult.targetInfo");
    result.bet = msg::Int32(r, "bet");
    result.targetIndices = msg::IntArray(r, "targetIndices");
    result.symbolIds = msg::IntArray(r, "symbolIds");
    // The list stays empty when the key was not sent.
    if (r.Has("classicIndices"))
        result.classicIndices = msg::IntArrays(r, "classicIndices");
    result.spins = msg::OptTotal32(r, "spins");
    result.spinsRecoverTime = r.Int("spinsRecoverTime");
    result._reelsId = msg::Int32(r, "reelsId");
    return result;
}

HClassicPayTableItem HClassicPayTableItem::Parse(const json::value& node) {
    HClassicPayTableItem row;
    json::Reader r(node, "HClassicPayTableItem");
    row.index = msg::Int32(r, "index");
    row.type = msg::Int32(r, "type");
    row.symbols = msg::IntArray(r, "symbols");
    if (auto pay = Item::Parse(r.Value("pay"), "HClassicPayTableItem.pay"))
        row.pay = *pay;
    return row;
}

// Returns a reference to this row's pay or to the static ITEM_NONE, so the result must not outlive
// the row.
const Item& HClassicPayTableItem::CalculatePay(const std::vector<int32_t>& line) const {
    if (type == 0) {
        // Guards line[i] below. A longer line matches on its leading symbols: row 4,4 accepts
        // 4,4,7.
        if (line.size() < symbols.size())
            return Item::ITEM_NONE;
        for (size_t i = 0; i < symbols.size(); ++i) {
            if (line[i] != symbols[i])
                return Item::ITEM_NONE;
        }
        return pay;
    }
    if (type == 1) {
        std::vector<bool> used(symbols.size(), false);
        for (int32_t symbol : line) {
            bool placed = false;
            for (size_t i = 0; i < symbols.size(); ++i) {
                if (!used[i] && (symbols[i] == symbol || symbols[i] == 0)) {
                    used[i] = true;
                    placed = true;
                    break;
                }
            }
            if (!placed)
                return Item::ITEM_NONE;
        }
        return pay;
    }
    return Item::ITEM_NONE;
}

}  // namespace tolvaro
