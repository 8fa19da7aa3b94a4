#include <gtest/gtest.h>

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
    full.params1 = "0";
    full.params3 = "500";
    const testing::GoldenRequest cases[] = {
        {bare, "gm.gmHandler.debugCommon", R"({"command":"setTierIndex 2"})"},
        {full, "gm.gmHandler.debugCommon", R"({"command":"addItem","param1":"0","param3":"500"})"},
    };
    for (const auto& c : cases)
        testing::ExpectGolden(c);
}
#endif

}  // namespace
}  // namespace tolvaro
