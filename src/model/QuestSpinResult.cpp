/*
 * Reads one spin result from a JSON record, with the optional "bonus" object flattened into the
 * same struct.
 */
#include "model/QuestSpinResult.h"

#include "model/MessageReaders.h"

namespace tolvaro {

std::optional<QuestSpinResult> QuestSpinResult::Parse(const json::value* node,
                                                      std::string_view owner) {
    const json::object* obj = json::RecordObject(node, owner);
    if (obj == nullptr)
        return std::nullopt;
    json::Reader r(*obj, owner);
    QuestSpinResult result;
    result.item = Item::Parse(r.Value("item"), "QuestSpinResult.item");
    result.bet = r.Int("bet");
    result.targetIndices = msg::IntArray(r, "targetIndices");
    result.symbolIds = msg::IntArray(r, "symbolIds");
    result.reelsId = r.Int32("reelsId");
    // hasBonus depends on the key alone: if r.Object gives no object, the flag stays true while
    // gridIndex and winRate keep their 0.
    if (r.Has("bonus")) {
        result.hasBonus = true;
        if (const json::object* bonus = r.Object("bonus")) {
            // The nested reader has its own owner name, so messages about these keys point to the
            // bonus and not to the spin.
            json::Reader b(*bonus, "QuestSpinResult.bonus");
            result.gridIndex = b.Int32("gridIndex");
            result.winRate = b.Int32("winRate");
        }
    }
    return result;
}

}  // namespace tolvaro
