/*
 * Checks how a building's stored number turns into level, damage and count, how an Island record
 * becomes IslandData, and how the helper prices the next step, gates quick building and vets
 * island names. The helper tests run in a fixture that registers a price row for island 1 and
 * starts with no profile, so a test that needs a player calls SetProfile first. Prices come as a
 * fixed set of five, where -1 marks a building with no usable price.
 */
#include "model/Island.h"

#include <gtest/gtest.h>

#include "data/ConfigManager.h"

#include "island/IslandHelper.h"
#include "profile/HProfileManager.h"
#include "support/ConfigFixture.h"

namespace tolvaro {
namespace {

struct ValueCase {
    int32_t value, level;
    bool damaged, attackable;
    int32_t buildCount;
};

// Values from 11 up in this table mean damaged, with the level in the last digit: 13 is level 3,
// damaged, and counts 2 because damage takes one step off. Level 1 is no longer attackable once
// damaged (11), and 10 decodes as level 0, undamaged, yet counts -1.
TEST(BuildingStateTest, DerivesLevelDamageAttackAndCountFromTheValue) {
    const ValueCase cases[] = {{0, 0, false, false, 0}, {1, 1, false, true, 1},
                               {4, 4, false, true, 4},  {10, 0, false, false, -1},
                               {11, 1, true, false, 0}, {13, 3, true, true, 2},
                               {19, 9, true, true, 8}};
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.value);
        BuildingData d = BuildingData::ConvertFrom(BuildingType::Pet, c.value);
        EXPECT_EQ(d.Type, BuildingType::Pet);
        EXPECT_EQ(d.Level, c.level);
        EXPECT_EQ(d.Damaged, c.damaged);
        EXPECT_EQ(d.Attackable, c.attackable);
        EXPECT_EQ(BuildingState::BuildCount(c.value), c.buildCount);
    }
}

TEST(BuildingStateTest, ResetKeepsAttackableAndIslandDataFindsOnlyFiveTypes) {
    BuildingData d = BuildingData::ConvertFrom(BuildingType::House, 13);
    d.Reset();
    EXPECT_EQ(d.Level, 0);
    EXPECT_FALSE(d.Damaged);
    // Reset leaves the flag that 13 set, so a reset building still reads attackable at level 0.
    EXPECT_TRUE(d.Attackable);

    IslandData data;
    EXPECT_EQ(data.GetBuildingData(-1), nullptr);
    EXPECT_EQ(data.GetBuildingData(5), nullptr);
    ASSERT_NE(data.GetBuildingData(4), nullptr);
    EXPECT_EQ(data.GetBuildingData(4), &data.Vehicle());
}

TEST(IslandRecordTest, ConvertsAndCountsOnlyAFiveValueIsland) {
    Island island{7, "isle_7", 2, std::vector<int32_t>{1, 13, 0, 10, 4}};
    // statueLevel gives the stored 13 as it stands, not the decoded level 3.
    EXPECT_EQ(island.statueLevel(), 13);
    EXPECT_EQ(island.getIslandBuildCount(), 1 + 2 + 0 - 1 + 4);
    IslandData data = island.ConvertToIslandData();
    EXPECT_EQ(data.Id, 7);
    EXPECT_EQ(data.Name, "isle_7");
    EXPECT_TRUE(data.Statue().Damaged);
    EXPECT_EQ(data.Vehicle().Level, 4);

    // Four values are treated as no building list at all: the levels read 0 and the count is 0
    // rather than 20.
    Island four{3, "x", 0, std::vector<int32_t>{5, 5, 5, 5}};
    EXPECT_EQ(four.houseLevel(), 0);
    EXPECT_EQ(four.getIslandBuildCount(), 0);
    EXPECT_EQ(four.ConvertToIslandData().House().Level, 0);

    island.Reset();
    EXPECT_EQ(island.id, 1);
    EXPECT_EQ(*island.buildings, (std::vector<int32_t>{0, 0, 0, 0, 0}));
}

class IslandHelperTest : public testing::ConfigFixture {
  protected:
    void SetUp() override {
        ConfigFixture::SetUp();
        HProfileManager::Release();
        auto doc = json::Parse(R"({"id":1,"name":"isle_1","buildings":[
            {"type":0,"prices":[100,200,300],"fixPrices":[50,60]},
            {"type":1,"prices":[110,210],"fixPrices":[55]},
            {"type":2,"prices":[120],"fixPrices":[]},
            {"type":4,"prices":[140,240],"fixPrices":[70,80]}]})",
                               "test");
        TableManager::AddTableIsland(TableIsland::Parse(&*doc));
    }
    void TearDown() override {
        HProfileManager::Release();
        ConfigFixture::TearDown();
    }
    void SetProfile(std::vector<int32_t> values, int64_t coins, int32_t id = 1) {
        HProfile p;
        p.coins = coins;
        p.island = Island{id, "isle_1", 0, std::move(values)};
        HProfileManager::Instance().ForTests().profile = p;
    }
};

TEST_F(IslandHelperTest, PricesOfBuildRepairAndMissingStepsPerBuilding) {
    // House level 2 builds at prices[2]; statue damaged at 1 repairs at fixPrices[0]; nature's
    // level 1 is beyond its list; pet has no row; vehicle damaged at level 3 is beyond repairs.
    Island island{1, "isle_1", 0, std::vector<int32_t>{2, 11, 1, 0, 13}};
    auto prices = IslandHelper::GetBuildingPrices(island);
    ASSERT_TRUE(prices);
    // Statue value 11 is level 1 damaged and uses index level - 1, hence fixPrices[0] = 55;
    // vehicle 13 would need fixPrices[2] in a list of two.
    EXPECT_EQ(*prices, (IslandHelper::Prices{300, 55, -1, -1, -1}));
    EXPECT_GT(Log::ErrorCount(), 0);
}

TEST_F(IslandHelperTest, ABadValueOrMissingRowSpoilsOnlyItsOwnBuilding) {
    // The sixth value is ignored, and -3 costs only the house its price; the vehicle at level 1
    // still gets prices[1] = 240.
    Island island{1, "isle_1", 0, std::vector<int32_t>{-3, 0, 0, 0, 1, 9}};
    auto prices = IslandHelper::GetBuildingPrices(island);
    ASSERT_TRUE(prices);
    EXPECT_EQ(*prices, (IslandHelper::Prices{-1, 110, 120, -1, 240}));

    // Without a table row the result is empty as a whole, which callers must tell apart from five
    // times -1.
    Island unknown{99, "isle_99", 0, std::vector<int32_t>{0, 0, 0, 0, 0}};
    EXPECT_FALSE(IslandHelper::GetBuildingPrices(unknown));
}

TEST_F(IslandHelperTest, ABadPriceElementSpoilsOnlyItsOwnLevel) {
    auto doc = json::Parse(R"({"id":7,"name":"isle_7","buildings":[
        {"type":0,"prices":[100,"x",300],"fixPrices":[null,60]},{"type":1,"prices":[1.5,210]}]})",
                           "test");
    TableManager::AddTableIsland(TableIsland::Parse(&*doc));
    const TableBuilding* house = TableManager::GetIslandById(7)->GetBuilding(0);
    // A bad element becomes -1 in its own place; dropping it instead would shift 300 to index 1
    // and give the wrong level that price.
    EXPECT_EQ(house->prices, (std::vector<int64_t>{100, -1, 300}));
    EXPECT_EQ(house->fixPrices, (std::vector<int64_t>{-1, 60}));
    struct Case {
        std::vector<int32_t> values;
        IslandHelper::Prices prices;
    };
    const Case cases[] = {
        {{0, 1, 0, 0, 0}, {100, 210, -1, -1, -1}}, {{1, 0, 0, 0, 0}, {-1, -1, -1, -1, -1}},
        {{2, 0, 0, 0, 0}, {300, -1, -1, -1, -1}},  {{12, 0, 0, 0, 0}, {60, -1, -1, -1, -1}},
        {{11, 0, 0, 0, 0}, {-1, -1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        auto prices = IslandHelper::GetBuildingPrices(Island{7, "isle_7", 0, c.values});
        ASSERT_TRUE(prices);
        EXPECT_EQ(*prices, c.prices) << c.values[0];
    }
}

TEST_F(IslandHelperTest, QuickBuildOpensFromTheConfiguredIsland) {
    WritePackaged({{"game_config", R"({"generalConfig":{"quickBuild":{"openIslandId":3}}})"}});
    ConfigManager::Instance().initConfig(nullptr);
    EXPECT_FALSE(IslandHelper::isQuickBuildAccess());  // no profile
    // The opening island is included: with openIslandId 3, island 2 is closed and 3 is open.
    for (auto [island, open] : {std::pair{1, false}, {2, false}, {3, true}, {4, true}}) {
        SetProfile({0, 0, 0, 0, 0}, 0, island);
        EXPECT_EQ(IslandHelper::isQuickBuildAccess(), open) << island;
    }
}

TEST_F(IslandHelperTest, CountsBuildingsTheCoinsPayAndTheFirstBuilding) {
    EXPECT_EQ(IslandHelper::GetCanUpgradeBuildingNum(), 0);
    EXPECT_FALSE(IslandHelper::FirstBuildingBuilt());
    // Each price is held against the whole purse, not a running sum: 115 covers 100 and covers
    // 110, though not both together; 120 and 140 are too dear.
    SetProfile({0, 0, 0, 0, 0}, 115);
    EXPECT_EQ(IslandHelper::GetCanUpgradeBuildingNum(), 2);  // 100 and 110; pet has no price
    EXPECT_FALSE(IslandHelper::FirstBuildingBuilt());
    SetProfile({0, 0, 1, 0, 0}, 0);
    EXPECT_TRUE(IslandHelper::FirstBuildingBuilt());
    // On island 2 the answer is true even though a four-value list counts as no buildings.
    SetProfile({0, 0, 0, 0}, 0, 2);
    EXPECT_TRUE(IslandHelper::FirstBuildingBuilt());
}

TEST_F(IslandHelperTest, StatusTextsAndNameCheck) {
    Island island{1, "isle_1", 0, std::vector<int32_t>{0, 11, 13, 1, 10}};
    IslandData data = island.ConvertToIslandData();
    // One digit per building in type order: 11 and 13 are damaged, while 10 (level 0) is not.
    EXPECT_EQ(IslandHelper::GetBuildingFixStatusStr(&data), "01100");
    EXPECT_EQ(IslandHelper::GetBuildingAttackStatusStr(&data), "00110");
    EXPECT_EQ(IslandHelper::GetBuildingFixStatusStr(nullptr), "");

    for (const char* ok : {"island_1", "coming_soon", "Isle-2"})
        EXPECT_TRUE(IslandHelper::IsSafeIslandName(ok, "test")) << ok;
    for (const char* bad : {"", "..", "a/b", "Island 1", "x\\y", "a.b", "%2e%2e"})
        EXPECT_FALSE(IslandHelper::IsSafeIslandName(bad, "test")) << bad;
    // The characters are all acceptable here; the length alone gets the name refused.
    EXPECT_FALSE(IslandHelper::IsSafeIslandName(std::string(65, 'a'), "test"));
}

}  // namespace
}  // namespace tolvaro
