/*
 * Compares the debug requests with their routes and exact bodies; the test is built just when
 * TOLVARO_DEBUG_TOOLS is defined.
 */
#include <gtest/gtest.h>

#include "model/Item.h"
#include "net/messages/DebugMessages.h"
#include "net/messages/MessageTestSupport.h"

namespace tolvaro {
namespace {

#ifdef TOLVARO_DEBUG_TOOLS
TEST(DebugRequestsTest, CommonCommandSendsOnlyTheParametersGiven) {
    QKC2SDebugCommon bare;
    bare.command = "setTierIndex 2";
    QKC2SDebugCommon full;
    full.command = "addItem";
    // The second parameter is left unset, so the body must go from "param1" straight to "param3"
    // with no empty or null entry between them.
    full.params1 = "0";
    full.params3 = "500";
    QKC2SDebugItemNum items;
    // The item type travels as its number, 8 for Gem, whereas the spin request below sends a name
    // as text.
    items.itemType = static_cast<int32_t>(ItemType::Gem);
    items.num = 5000000000;
    QKC2SDebugSpinResult spin;
    spin.itemType = "Raid";
    QKC2SDebugBeAttack attack;
    attack.buildingType = 3;
    QKC2SDebugComond gifts;
    // This request brings its own route, and the entries of obj become the whole body.
    gifts.debugRoute = "gm.gmHandler.debugClearGifts";
    gifts.obj["playerId"] = "p1";
    const testing::GoldenRequest cases[] = {
        {bare, "gm.gmHandler.debugCommon", R"({"command":"setTierIndex 2"})"},
        {full, "gm.gmHandler.debugCommon", R"({"command":"addItem","param1":"0","param3":"500"})"},
        {items, "gm.gmHandler.debugItemNum", R"({"itemType":8,"num":5000000000})"},
        {spin, "gm.gmHandler.debugSpinResult", R"({"itemType":"Raid"})"},
        {attack, "gm.gmHandler.debugBeAttack", R"({"buildingType":3})"},
        {gifts, "gm.gmHandler.debugClearGifts", R"({"playerId":"p1"})"},
    };
    for (const auto& c : cases)
        testing::ExpectGolden(c);
}
#endif

}  // namespace
}  // namespace tolvaro
