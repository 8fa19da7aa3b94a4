/*
 * Checks where ConfigManager finds a table and what initConfig takes out of game_config. The test
 * tables carry a "from" member that names their source, so a lookup shows which copy won. Lookups
 * go through the memo, the download cache, the packaged bundle and last a member of game_config,
 * and the outcome is kept until Release. The order of writing files and loading therefore matters
 * in these tests: a file written after a name was resolved has no effect until then.
 */
#include "data/ConfigManager.h"

#include <gtest/gtest.h>

#include "core/LogManager.h"
#include "support/ConfigFixture.h"

namespace tolvaro {
namespace {

// The island thresholds run from 4 to 9, so they differ from one another and from the defaults of
// 1 to 3. A getter that reads the wrong member, or none, is noticed.
constexpr const char* kGameConfig = R"({
  "generalConfig":{"fbLoginReward":{"coins":100},"newIslandReward":[1],"equipFuncConfig":{"x":1},
    "log":{"spin":1},
    "quickBuild":{"openIslandId":4},"autoSpin":{"openIslandId":5},"dailyBonus":{"openIslandId":6},
    "betMultiplier":{"openIslandId":7},"cardCollect":{"openIslandId":8},"ad":{"openIslandId":9}},
  "pet_func":{"from":"game_config"},
  "shop":{"from":"game_config"},
  "only_in_game_config":{"from":"game_config"}
})";

class ConfigManagerTest : public testing::ConfigFixture {
  protected:
    // A null table becomes the text "null", so a failed lookup shows up as a readable mismatch
    // instead of a crash.
    static std::string From(const json::value* doc) {
        if (doc == nullptr)
            return "null";
        return std::string(doc->at("from").as_string());
    }
    // Asks for the instance on each call, because a reference kept across Release would point at a
    // destroyed manager.
    static ConfigManager& CM() { return ConfigManager::Instance(); }
};

// pet_func exists in all three places, shop in two and the last name in one, so each lookup stops
// at a different source.
TEST_F(ConfigManagerTest, LoadOrderMemoCacheBundleThenGameConfigMember) {
    WritePackaged({{"game_config", kGameConfig},
                   {"shop", R"({"from":"bundle"})"},
                   {"pet_func", R"({"from":"bundle"})"}});
    WriteCache("pet_func", R"({"from":"cache"})");

    EXPECT_EQ(From(CM().LoadConfigByName("pet_func")), "cache");
    EXPECT_EQ(From(CM().LoadConfigByName("shop")), "bundle");
    EXPECT_EQ(From(CM().LoadConfigByName("only_in_game_config")), "game_config");

    // What was resolved stays until Release, even when a newer cache copy arrives.
    WriteCache("shop", R"({"from":"cache"})");
    EXPECT_EQ(From(CM().LoadConfigByName("shop")), "bundle");
    ConfigManager::Release();
    EXPECT_EQ(From(ConfigManager::Instance().LoadConfigByName("shop")), "cache");
}

TEST_F(ConfigManagerTest, UnresolvedNameStaysNullWithoutLookingAgain) {
    WritePackaged({{"game_config", kGameConfig}});
    EXPECT_EQ(CM().LoadConfigByName("nowhere"), nullptr);
    EXPECT_GE(Log::ErrorCount(), 1);  // reported, naming the table
    WriteCache("nowhere", R"({"from":"cache"})");
    // The failed lookup is remembered as well: the cache file written in between is not noticed.
    EXPECT_EQ(CM().LoadConfigByName("nowhere"), nullptr);
}

// game_config is the table other names fall back to. When it is absent itself, the result is plain
// null, and a member of that name in another table is not considered.
TEST_F(ConfigManagerTest, GameConfigNeverFallsBackToItself) {
    WritePackaged({{"other", R"({"game_config":{"from":"member"}})"}});
    EXPECT_EQ(CM().LoadConfigByName("game_config"), nullptr);
}

TEST_F(ConfigManagerTest, GetConfigByNameNeverLoads) {
    WritePackaged({{"game_config", kGameConfig}, {"shop", R"({"from":"bundle"})"}});
    EXPECT_EQ(CM().getConfigByName("shop"), nullptr);
    CM().LoadConfigByName("shop");
    EXPECT_EQ(From(CM().getConfigByName("shop")), "bundle");
}

// initConfig overwrites what was resolved before: pet_func first comes from the cache and
// afterwards from game_config.
TEST_F(ConfigManagerTest, InitConfigCopiesMembersAndReadsThresholds) {
    WritePackaged({{"game_config", kGameConfig}});
    WriteCache("pet_func", R"({"from":"cache"})");
    EXPECT_EQ(From(CM().LoadConfigByName("pet_func")), "cache");

    auto social = json::Parse(R"({"inviteReward":{"coins":5}})", "test");
    CM().initConfig(&*social);
    EXPECT_EQ(From(CM().LoadConfigByName("pet_func")), "game_config");
    EXPECT_EQ(CM().getConfigByName("special_cards"), nullptr);  // absent member stored as null
    ASSERT_NE(CM().getConfigByName("fbInviteFriendReward"), nullptr);
    // The reward is stored under a different name from the one it has in the input: inviteReward
    // becomes fbInviteFriendReward.
    EXPECT_EQ(CM().getConfigByName("fbInviteFriendReward")->at("coins").as_int64(), 5);
    ASSERT_NE(CM().getConfigByName("fbLoginReward"), nullptr);
    // The log switches go to the analytics facade.
    EXPECT_TRUE(LogManager::Instance().getLogSwitch("spin"));
    EXPECT_EQ(CM().quickBuildOpenIsland(), 4);
    EXPECT_EQ(CM().autoSpinOpen(), 5);
    EXPECT_EQ(CM().dailyBonusOpenIsland(), 6);
    EXPECT_EQ(CM().betOpenIsland(), 7);
    EXPECT_EQ(CM().cardOpenIsland(), 8);
    EXPECT_EQ(CM().adOpen(), 9);

    // The thresholds live in the instance, so a new one starts with the defaults again.
    ConfigManager::Release();
    EXPECT_EQ(CM().quickBuildOpenIsland(), 1);
    EXPECT_EQ(CM().cardOpenIsland(), 3);
    EXPECT_EQ(CM().betOpenIsland(), 3);
    EXPECT_EQ(CM().dailyBonusOpenIsland(), 1);
    EXPECT_EQ(CM().autoSpinOpen(), 2);
    EXPECT_EQ(CM().adOpen(), 3);
}

// One bad entry does not spoil the others: quickBuild is still read as 2, while the other five
// keep their defaults and log an error each, which gives the count of at least 5.
TEST_F(ConfigManagerTest, AbsentOrBadThresholdKeepsItsDefault) {
    WritePackaged({{"game_config", R"({"generalConfig":{
        "quickBuild":{"openIslandId":2},"autoSpin":{},"betMultiplier":{"openIslandId":"x"},
        "cardCollect":7}})"}});
    CM().initConfig(nullptr);
    EXPECT_EQ(CM().quickBuildOpenIsland(), 2);
    EXPECT_EQ(CM().autoSpinOpen(), 2);          // no openIslandId
    EXPECT_EQ(CM().betOpenIsland(), 3);         // wrong kind
    EXPECT_EQ(CM().cardOpenIsland(), 3);        // not an object
    EXPECT_EQ(CM().dailyBonusOpenIsland(), 1);  // absent
    EXPECT_EQ(CM().adOpen(), 3);
    EXPECT_GE(Log::ErrorCount(), 5);
}

// No bundle is written here, so game_config cannot be found at all; initConfig must still return
// and leave a usable manager.
TEST_F(ConfigManagerTest, MissingGameConfigAtLoginKeepsDefaults) {
    CM().initConfig(nullptr);
    EXPECT_EQ(CM().betOpenIsland(), 3);
    EXPECT_FALSE(LogManager::Instance().getLogSwitch("spin"));
    EXPECT_EQ(CM().getConfigByName("pet_func"), nullptr);
}

TEST_F(ConfigManagerTest, MalformedAndUnsafeInputIsReportedNotFatal) {
    WritePackaged({{"game_config", R"({"broken":{"from":"game_config"}})"}});
    WriteCache("broken", R"({"from": )");
    // An unreadable cache copy counts as absent, so the lookup goes on to the next source and only
    // logs the error.
    EXPECT_EQ(From(CM().LoadConfigByName("broken")), "game_config");
    EXPECT_GE(Log::ErrorCount(), 1);
    Log::ResetErrorCount();
    // A name with path steps in it, or an empty one, is refused with null and one error each.
    EXPECT_EQ(CM().LoadConfigByName("../../etc/passwd"), nullptr);
    EXPECT_EQ(CM().LoadConfigByName(""), nullptr);
    EXPECT_GE(Log::ErrorCount(), 2);
}

}  // namespace
}  // namespace tolvaro
