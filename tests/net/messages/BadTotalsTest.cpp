#include <gtest/gtest.h>

#include <string>

#include "profile/HProfileManager.h"
#include "support/CapturedLog.h"
#include "support/NetTestSupport.h"

namespace tolvaro {
namespace {

using BadTotalsTest = testing::NetTest;

// A total below zero is no count a player can hold: it is reported where it is read and kept as
// the server sent it.
TEST_F(BadTotalsTest, NegativeProfileTotalsAreReportedAtLogin) {
    testing::CapturedLog log;
    LoginGuest(R"({"type":"S2CLogin","serverTime":1767225600000,"profile":{"_id":"p1",
        "island":{"id":1,"name":"isle1"},"coins":-5,"spins":-2,"shields":-1,"stars":-7}})");
    for (const char* key :
         {"\"coins\" is -5", "\"spins\" is -2", "\"shields\" is -1", "\"stars\" is -7"})
        EXPECT_EQ(log.ErrorsWith(std::string("bad input: ") + key), 1u) << key;
    auto& pm = HProfileManager::Instance();
    EXPECT_EQ(pm.Coins(), -5);
    EXPECT_EQ(pm.Spins(), -2);
}

TEST_F(BadTotalsTest, NegativeTotalsInRepliesAreReported) {
    struct Case {
        const char* reply;
        const char* expected;  // the error line's part; null: no error
    };
    const Case cases[] = {
        {R"({"type":"S2CRefreshSpins","spins":-3})",
         "QKS2CRefreshSpins] bad input: \"spins\" is -3"},
        {R"({"type":"S2CSpin","seq":1,"spinResult":{"spins":-4}})",
         "HSpinResult] bad input: \"spins\" is -4"},
        {R"({"type":"S2CClaimActivityReward","coins":-9})",
         "QKS2CClaimActivityReward] bad input: \"coins\" is -9"},
        {R"({"type":"S2CBuildOrFix","stars":-1})", "QKS2CBuildOrFix] bad input: \"stars\" is -1"},
        {R"({"type":"S2CBuyChest","coins":-2})", "QKS2CBuyChest] bad input: \"coins\" is -2"},
        {R"({"type":"S2CFeedPet","stars":-6})", "QKS2CFeedPet] bad input: \"stars\" is -6"},
        {R"({"type":"S2CQuestSpin","seq":1,"coins":-8})",
         "QKS2CQuestSpin] bad input: \"coins\" is -8"},
        {R"({"type":"S2CClaimQuestReward","spins":-1,"coins":4})",
         "QKS2CClaimQuestReward] bad input: \"spins\" is -1"},
        {R"({"type":"S2CReviveVoyage","coins":-2})",
         "QKS2CReviveVoyage] bad input: \"coins\" is -2"},
        {R"({"type":"S2CQueryQuestCoins","coins":-4})",
         "QKS2CQueryQuestCoins] bad input: \"coins\" is -4"},
        {R"({"type":"S2CQuestSpin","seq":1})", nullptr},
        {R"({"type":"S2CRefreshSpins","spins":0})", nullptr},
        {R"({"type":"S2CBuildOrFix","coins":12,"stars":3})", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        testing::CapturedLog log;
        ASSERT_NE(Net().ParseProtocol(*json::Parse(c.reply, "BadTotalsTest")), nullptr);
        if (c.expected) {
            EXPECT_EQ(log.ErrorsWith(c.expected), 1u);
        }
        EXPECT_EQ(log.ErrorsWith("bad input"), c.expected ? 1u : 0u);
    }
}

}  // namespace
}  // namespace tolvaro
