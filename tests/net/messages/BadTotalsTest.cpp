/*
 * Checks how replies treat the player's totals, such as coins, spins, stars and shields, when the
 * server sends a negative one or none. Text goes through the login or through ParseProtocol(),
 * which picks the message class by the "type" field, and a captured log shows what was reported. A
 * negative total gives one "bad input" error naming the class and the field, and does not stop the
 * reply from being parsed. A missing total stays unset, so that it can be told from a real 0.
 */
#include <gtest/gtest.h>

#include <string>

#include "net/messages/ActivityMessages.h"
#include "net/messages/IslandMessages.h"
#include "net/messages/MergeMessages.h"
#include "net/messages/PetMessages.h"
#include "net/messages/QuestVoyageMessages.h"
#include "net/messages/SlotMessages.h"
#include "net/messages/StoreMessages.h"
#include "profile/HProfileManager.h"
#include "support/CapturedLog.h"
#include "support/NetTestSupport.h"

namespace tolvaro {
namespace {

using BadTotalsTest = testing::NetTest;

// A total below zero is no count a player can hold: it is reported where it is read and kept as
// the server sent it.
TEST_F(BadTotalsTest, NegativeProfileTotalsAreReportedAtLogin) {
    // Must exist before the login, because the totals are reported while the login reply is read.
    testing::CapturedLog log;
    LoginGuest(R"({"type":"S2CLogin","serverTime":1767225600000,"profile":{"_id":"p1",
        "island":{"id":1,"name":"isle1"},"coins":-5,"spins":-2,"shields":-1,"stars":-7}})");
    // The value is part of the text searched for, and each total must be reported exactly once.
    for (const char* key :
         {"\"coins\" is -5", "\"spins\" is -2", "\"shields\" is -1", "\"stars\" is -7"})
        EXPECT_EQ(log.ErrorsWith(std::string("bad input: ") + key), 1u) << key;
    auto& pm = HProfileManager::Instance();
    // The stored totals are the negative ones themselves; they are not raised to 0.
    EXPECT_EQ(pm.Coins(), -5);
    EXPECT_EQ(pm.Spins(), -2);
}

TEST_F(BadTotalsTest, NegativeTotalsInRepliesAreReported) {
    struct Case {
        const char* reply;
        const char* expected;  // the error line's part; null: no error
    };
    // The expected text starts with the class that read the field. For a spin that is the nested
    // result, HSpinResult, not the message around it. The last three rows set the limits: a
    // missing total, a 0 and positive totals report nothing.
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
        {R"({"type":"S2CQuestSpin","seq":1})", nullptr},
        {R"({"type":"S2CRefreshSpins","spins":0})", nullptr},
        {R"({"type":"S2CBuildOrFix","coins":12,"stars":3})", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        // A new log for each case, so that the counts below belong to one reply.
        testing::CapturedLog log;
        ASSERT_NE(Net().ParseProtocol(*json::Parse(c.reply, "BadTotalsTest")), nullptr);
        if (c.expected) {
            EXPECT_EQ(log.ErrorsWith(c.expected), 1u);
        }
        // Counts all bad input lines, so an extra report about another field of the same reply
        // fails too.
        EXPECT_EQ(log.ErrorsWith("bad input"), c.expected ? 1u : 0u);
    }
}

// A reply that leaves a total out has not sent one: none of them reads as a purse of 0.
TEST_F(BadTotalsTest, TotalsARepliesLeavesOutAreNotSent) {
    // ParseProtocol() returns a pointer to the common reply type. The casts below give null if the
    // text was parsed as another class, and the null checks stop the test before such a pointer is
    // used.
    auto parse = [](const char* text) {
        return Net().ParseProtocol(*json::Parse(text, "BadTotalsTest"));
    };
    auto build = std::dynamic_pointer_cast<QKS2CBuildOrFix>(parse(R"({"type":"S2CBuildOrFix"})"));
    ASSERT_NE(build, nullptr);
    EXPECT_FALSE(build->coins);
    EXPECT_FALSE(build->stars);
    auto raid = std::dynamic_pointer_cast<QKS2CRaid>(parse(R"({"type":"S2CRaid","seq":1})"));
    ASSERT_NE(raid, nullptr);
    EXPECT_FALSE(raid->stars);
    // A refusal that names no totals must not look like a purse emptied by the server.
    auto claim = std::dynamic_pointer_cast<QKS2CClaimActivityReward>(
        parse(R"({"type":"S2CClaimActivityReward","errorCode":5})"));
    ASSERT_NE(claim, nullptr);
    EXPECT_FALSE(claim->coins);
    EXPECT_FALSE(claim->spins);
    auto quest = std::dynamic_pointer_cast<QKS2CClaimQuestReward>(
        parse(R"({"type":"S2CClaimQuestReward","errorCode":5})"));
    ASSERT_NE(quest, nullptr);
    EXPECT_FALSE(quest->coins);
    EXPECT_FALSE(quest->spins);
    // The price of a refused revival follows the same rule: it is unset when the reply does not
    // name one, even though the code is a refusal.
    auto revive = std::dynamic_pointer_cast<QKS2CReviveVoyage>(
        parse(R"({"type":"S2CReviveVoyage","errorCode":407})"));
    ASSERT_NE(revive, nullptr);
    EXPECT_FALSE(revive->coins);
    EXPECT_FALSE(revive->refusedReviveCoins);
    auto chest = std::dynamic_pointer_cast<QKS2CBuyChest>(parse(R"({"type":"S2CBuyChest"})"));
    ASSERT_NE(chest, nullptr);
    EXPECT_FALSE(chest->coins);
    EXPECT_FALSE(chest->stars);
    auto feed = std::dynamic_pointer_cast<QKS2CFeedPet>(parse(R"({"type":"S2CFeedPet"})"));
    ASSERT_NE(feed, nullptr);
    EXPECT_FALSE(feed->stars);
    auto equip = std::dynamic_pointer_cast<QKS2CUseEquip>(parse(R"({"type":"S2CUseEquip"})"));
    ASSERT_NE(equip, nullptr);
    EXPECT_FALSE(equip->stars);
    auto speedUp =
        std::dynamic_pointer_cast<QKS2CEquipMergeCd>(parse(R"({"type":"S2CEquipMergeCd"})"));
    ASSERT_NE(speedUp, nullptr);
    EXPECT_FALSE(speedUp->gems);
    auto spins =
        std::dynamic_pointer_cast<QKS2CRefreshSpins>(parse(R"({"type":"S2CRefreshSpins"})"));
    ASSERT_NE(spins, nullptr);
    EXPECT_FALSE(spins->spins);
    // The spin total sits in the nested result, so the text needs a "spinResult". The bet gives it
    // some content while the spins stay out.
    auto spin = std::dynamic_pointer_cast<QKS2CSpin>(
        parse(R"({"type":"S2CSpin","seq":1,"spinResult":{"bet":1}})"));
    ASSERT_NE(spin, nullptr);
    ASSERT_TRUE(spin->spinResult);
    EXPECT_FALSE(spin->spinResult->spins);
}

}  // namespace
}  // namespace tolvaro
