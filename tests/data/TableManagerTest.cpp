/*
 * Checks how TableManager turns JSON documents into typed tables, and how it treats rows that are
 * malformed, repeated or missing. The fixture writes a packaged set of documents, and the static
 * getters then give pointers into rows kept between calls. Because of that, a test that changes a
 * document after reading it has to release or clear the kept data before it reads again. Island
 * and pet level rows take another way in: the tests parse server-style JSON themselves and hand it
 * over.
 */
#include "data/TableManager.h"

#include <gtest/gtest.h>

#include "core/LocaleManager.h"
#include "engine/Log.h"
#include "support/ConfigFixture.h"

namespace tolvaro {
namespace {

// Supplies one small document set for all the tests. Several expectations depend on its exact
// rows, such as the card count of 2, so a row added here can break a test further down.
class TableManagerTest : public testing::ConfigFixture {
  protected:
    void SetUp() override {
        ConfigFixture::SetUp();
        // Good and bad values are mixed on purpose: a bare 7 among the cards, "x" among the win
        // rates, "on" as a switch and an array where the shop expects an object.
        WritePackaged({
            {"game_config", R"({"generalConfig":{}})"},
            {"cards_en", R"([{"id":101,"name":"Anchor","unlockIslandId":1,"starLevel":2,"grade":1},
                             {"id":509,"name":"Crown","starLevel":5,"grade":5}, 7])"},
            {"special_cards", R"({"wildCards":[{"id":99,"name":"Wild","starLevel":1}]})"},
            {"cardpacks_en", R"([{"id":1,"name":"Sea","cards":[101,102],"rewards":[]},
                                 {"id":2,"rewards":[{"itemType":0,"itemCount":500}]}])"},
            {"cards_for_chests", R"({"chests":[{"boxId":1,"costStars":10,"cd":3600000,
                "islandRange":[4,-1]},{"boxId":2,"islandRange":[1,3]}]})"},
            {"systemBool", R"({"equip":1,"card_for_chest":2,"dailyWheel":"1","voyage":"on"})"},
            {"rareCardIdList", R"([509, 601])"},
            {"island_extra_en", R"([{"id":9,"name":"reef","displayName":"Coral Reef",
                                    "front":"reef_front","background":"reef_bg"}])"},
            {"locale_en", R"([{"id":1,"key":"ok","value":"OK"}])"},
            {"quest_bonus_wheel", R"({"winRates":[10,20,"x",70]})"},
            {"pet_func", R"({"cdTimeFreeFood":60,"unlockList":[{"petId":2,"unlockType":"island",
                "unlockParam":3},{"petId":2,"unlockType":"island","unlockParam":5}]})"},
            {"shop", R"([1,2])"},
        });
    }
};

TEST_F(TableManagerTest, CardLookupsSplitAtOneHundred) {
    ASSERT_NE(TableManager::GetCardById(99), nullptr);
    EXPECT_EQ(TableManager::GetCardById(99)->name, "Wild");
    ASSERT_NE(TableManager::GetCardById(101), nullptr);
    EXPECT_EQ(TableManager::GetCardById(101)->starLevel, 2);
    // No row in either card document has id 100, so the general and the special lookup both give
    // null.
    EXPECT_EQ(TableManager::GetCardById(100), nullptr);
    EXPECT_EQ(TableManager::GetCardSpecialById(100), nullptr);
    EXPECT_EQ(TableManager::GetCardList()->size(), 2u);  // the number row is logged and left out
    // The answer matches membership in rareCardIdList, which holds 509 but not 101.
    EXPECT_TRUE(TableManager::isRareCard(509));
    EXPECT_FALSE(TableManager::isRareCard(101));

    EXPECT_FALSE(TableManager::GetCardPackById(1)->rewardItems);  // empty rewards read as none
    ASSERT_TRUE(TableManager::GetCardPackById(2)->rewardItems);
    EXPECT_EQ(TableManager::GetCardPackById(2)->rewardItems->at(0).itemCount, 500);
}

// Ids that run close together are found through an array from the lowest id, scattered ones
// (the fixture's 101 and 509) through a hash map; both keep the first row of an id.
TEST_F(TableManagerTest, CloseCardIdsKeepTheFirstRowAndFindNoneOutside) {
    // Ids 200 to 203 span four slots, so 203 sits at offset 3 and 201 is an empty slot. The second
    // row with id 200 must not displace the first.
    WritePackaged({
        {"game_config", R"({"generalConfig":{}})"},
        {"cards_en", R"([{"id":200,"name":"First"},{"id":203,"name":"Gap"},
                         {"id":200,"name":"Second"},{"id":202,"name":"Last"}])"},
    });
    // Drops whatever is loaded, so that the lookups below are answered from the two documents just
    // written.
    ReleaseAll();
    ASSERT_NE(TableManager::GetCardById(200), nullptr);
    EXPECT_EQ(TableManager::GetCardById(200)->name, "First");
    EXPECT_EQ(TableManager::GetCardById(202)->name, "Last");
    EXPECT_EQ(TableManager::GetCardById(203)->name, "Gap");
    // The probes cover ids below the lowest, the gap at 201, the first id past the highest, and
    // one so large that an offset used without a range check would read far outside the array.
    for (int32_t id : {100, 199, 201, 204, 1 << 30})
        EXPECT_EQ(TableManager::GetCardById(id), nullptr) << id;
}

TEST_F(TableManagerTest, ChestRangesSwitchesAndWinRates) {
    const auto* chests = TableManager::getCardForChestCfg();
    ASSERT_NE(chests, nullptr);
    // An end of -1 means the range is open and is stored as 99999, so [4,-1] becomes 4 to 99999,
    // while [1,3] keeps its own end.
    EXPECT_EQ(chests->at(0).islandStart, 4);
    EXPECT_EQ(chests->at(0).islandEnd, 99999);
    EXPECT_EQ(chests->at(1).islandEnd, 3);

    EXPECT_TRUE(TableManager::isFunctionOpen("equip"));
    EXPECT_FALSE(TableManager::isFunctionOpen("card_for_chest"));  // 2 is not on
    EXPECT_TRUE(TableManager::isFunctionOpen("dailyWheel"));       // a number sent as text
    EXPECT_FALSE(TableManager::isFunctionOpen("voyage"));          // text that is no number
    EXPECT_FALSE(TableManager::isFunctionOpen("missing"));

    ASSERT_NE(TableManager::getQuestBonusWheelWinRates(), nullptr);
    // The unreadable entry is dropped and the rest close up, so 70 moves from index 3 in the
    // document to index 2 in the list.
    EXPECT_EQ(*TableManager::getQuestBonusWheelWinRates(), (std::vector<int32_t>{10, 20, 70}));
    EXPECT_EQ(TableManager::getPetFunCfg()->petUnlockDic.at(2).unlockParam, 5);  // later wins
    EXPECT_EQ(TableManager::getShopCfg(), nullptr);  // not an object: logged, null
    // The equip switch being on says nothing about this table: the switch comes from systemBool,
    // and the table is null here.
    EXPECT_EQ(TableManager::getEquipCfg(), nullptr);
    // A lower bound rather than an exact count, so the test does not depend on how many messages
    // each bad value produces.
    EXPECT_GE(Log::ErrorCount(), 3);
}

TEST_F(TableManagerTest, ReleaseClearsTheFunctionSwitches) {
    // This first call loads the switches; without it there would be no kept value for Release to
    // clear.
    EXPECT_TRUE(TableManager::isFunctionOpen("equip"));
    // The cached document has to win over the packaged one, which still says 1.
    WriteCache("systemBool", R"({"equip":0})");
    // Both layers are released, so that neither the parsed switches nor a document kept by
    // ConfigManager can answer with the old value.
    TableManager::Release();
    ConfigManager::Release();
    EXPECT_FALSE(TableManager::isFunctionOpen("equip"));
}

TEST_F(TableManagerTest, IslandExtrasFollowTheLoginIslandList) {
    ASSERT_NE(TableManager::GetIslandExtraById(9), nullptr);  // no list: the document's rows
    TableManager::setIslandList(std::vector<std::string>{"bay", "reef", "cove"});
    // The lookup at the top has already built rows from the document alone. They must go before
    // the login list can shape the result.
    TableManager::ClearIslandExtra();
    const auto* rows = TableManager::GetIslandExtras();
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->size(), 3u);
    // The id is the one-based position in the login list, so reef at index 1 gets 2 and not the 9
    // of its document row. The display name still comes from that row, matched by name.
    EXPECT_EQ(rows->at(1).id, 2);
    EXPECT_EQ(rows->at(1).displayName, "Coral Reef");
    // No row exists for bay, so its own name serves as the display name and the shared pictures
    // stand in for the missing ones.
    EXPECT_EQ(rows->at(0).displayName, "bay");
    EXPECT_EQ(rows->at(0).front, "common_front");
    EXPECT_EQ(rows->at(2).background, "common_background");
}

TEST_F(TableManagerTest, IslandListTakesTheFirstRowOfAName) {
    WriteCache("island_extra_en", R"([{"id":1,"name":"reef","displayName":"First Reef"},
                                      {"id":2,"name":"reef","displayName":"Second Reef"},
                                      {"id":3,"name":"bay","displayName":"Bay"}])");
    // Three list entries must give three rows even though one name repeats. No clearing is needed,
    // as this test has not read the island rows before.
    TableManager::setIslandList(std::vector<std::string>{"reef", "bay", "reef"});
    const auto* rows = TableManager::GetIslandExtras();
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->size(), 3u);
    EXPECT_EQ(rows->at(0).displayName, "First Reef");
    EXPECT_EQ(rows->at(1).displayName, "Bay");
    EXPECT_EQ(rows->at(2).displayName, "First Reef");  // an island listed twice reads the same row
    // The id again follows the position: the third entry has id 3 although the row it was read
    // from has id 1.
    EXPECT_EQ(rows->at(2).id, 3);
}

TEST_F(TableManagerTest, LocaleRowsSurviveAFailedReload) {
    // Loads the rows once, so that there is something to fall back on when the reload fails.
    ASSERT_NE(TableManager::GetLocaleList(), nullptr);
    TableManager::Release();
    ResManager::Release();
    // The new packaged set is empty, so the next read finds no locale document. The earlier rows
    // must then be returned instead of null.
    WritePackaged({});
    const auto* rows = TableManager::GetLocaleList();
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->at(0).value, "OK");
}

// The localisation service shares the texts it was handed: a later table that replaces the
// tables' rows leaves its texts whole until it is handed the new ones.
TEST_F(TableManagerTest, HandedOverTextsOutliveTheTablesReload) {
    // Hands the current rows to LocaleManager, which answers lookups from what it was given and
    // not from the tables.
    TableManager::ResetLocaleTexts();
    EXPECT_EQ(LocaleManager::L("ok"), "OK");
    TableManager::ReleaseForTests();
    ResManager::Release();
    // The new text has 42 characters, too long for the usual in-object string storage, while "OK"
    // and "Fine" fit. Texts held both ways are thus covered across the reload.
    WritePackaged({{"game_config", R"({"generalConfig":{}})"},
                   {"locale_en", R"([{"id":1,"key":"ok","value":"Fine"},{"id":2,"key":"go",
                                     "value":"A longer text than the short-string buffer"}])"}});
    const auto* rows = TableManager::GetLocaleList();
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ(rows->at(1).value, "A longer text than the short-string buffer");
    // The tables already hold "Fine" here, yet the service keeps its old text until the next
    // ResetLocaleTexts.
    EXPECT_EQ(LocaleManager::L("ok"), "OK");
    TableManager::ResetLocaleTexts();
    EXPECT_EQ(LocaleManager::L("ok"), "Fine");
    EXPECT_EQ(LocaleManager::L("go"), "A longer text than the short-string buffer");
    // The service is reached through static calls, so its texts would otherwise stay for later
    // tests.
    LocaleManager::Release();
}

TEST_F(TableManagerTest, ServerIslandRowsLastAddedWins) {
    EXPECT_EQ(TableManager::GetIslandById(1), nullptr);
    // The parsed document dies when this lambda returns, so a row has to own its values to be
    // usable afterwards.
    auto row = [](int id, const char* name) {
        auto doc = json::Parse(std::string(R"({"id":)") + std::to_string(id) + R"(,"name":")" +
                                   name + R"(","buildings":[{"type":0,"prices":[100,200]}]})",
                               "test");
        return TableIsland::Parse(&*doc);
    };
    TableManager::AddTableIsland(row(1, "first"));
    TableManager::AddTableIsland(row(1, "second"));
    // A row that failed to parse arrives as an empty optional and must be ignored, leaving island
    // 1 as it was.
    TableManager::AddTableIsland(std::nullopt);
    ASSERT_NE(TableManager::GetIslandById(1), nullptr);
    EXPECT_EQ(TableManager::GetIslandById(1)->name, "second");
    ASSERT_NE(TableManager::GetIslandById(1)->GetBuilding(0), nullptr);
    // Buildings are found by type and only type 0 was sent, so asking for type 3 gives null.
    EXPECT_EQ(TableManager::GetIslandById(1)->GetBuilding(3), nullptr);
    EXPECT_EQ(BuildingNameDef::GetName(4), "Vehicle");
    // A type without a name gives empty text instead of reading past the names.
    EXPECT_EQ(BuildingNameDef::GetName(5), "");
}

TEST_F(TableManagerTest, PetLevelRows) {
    auto map = json::Parse(R"({"3":[{"level":1,"exp":10},{"level":5,"exp":50,"type":"shield"}],
                              "x":[],"4":"bad"})",
                           "test");
    // Pet ids are the text keys of the map. The key "x" is no number and the value for "4" is no
    // list, and neither stops the rows of pet 3 from loading.
    TableManager::loadServerPetData(&*map);
    // The fallback gives the highest known level when the one asked for lies beyond it: level 7
    // gives 5. It helps neither level 0 nor an unknown pet, and without it a missing level gives
    // null.
    const std::tuple<int, int, bool, int> cases[] = {
        // pet, level, needDefault, expected level (0 = none)
        {3, 1, false, 1}, {3, 5, false, 5}, {3, 7, true, 5},
        {3, 7, false, 0}, {3, 0, true, 0},  {9, 1, true, 0},
    };
    for (const auto& [pet, level, fallback, expected] : cases) {
        const auto* row = TableManager::getPetData(pet, level, fallback);
        EXPECT_EQ(row ? row->level : 0, expected) << pet << "/" << level << "/" << fallback;
    }
    auto more = json::Parse(R"([{"level":7,"exp":70}])", "test");
    TableManager::loadServerPetDataByPet(3, &*more);
    EXPECT_EQ(TableManager::getPetData(3, 7, false)->exp, 70);
    // The reply's record names no pet; the id comes from the argument of the call.
    EXPECT_EQ(TableManager::getPetData(3, 7, false)->petId, 3);
    TableManager::loadServerPetData(&*map);  // the login map replaces the list
    EXPECT_EQ(TableManager::getPetData(3, 7, false), nullptr);
}

TEST_F(TableManagerTest, PetLevelRowsSentAgainReplaceTheirLevel) {
    auto login = json::Parse(R"({"1":[{"level":1,"exp":10,"skillValue":5},
                                      {"level":2,"exp":20,"skillValue":6}]})",
                             "test");
    TableManager::loadServerPetData(&*login);
    // A feed reply sends level 2 again with new values, and a new level 3.
    auto reply =
        json::Parse(R"([{"level":2,"exp":25,"skillValue":7},{"level":3,"exp":30}])", "test");
    TableManager::loadServerPetDataByPet(1, &*reply);
    // The same reply twice must change nothing further: level 2 is replaced, not added again, and
    // level 3 is not doubled.
    TableManager::loadServerPetDataByPet(1, &*reply);
    EXPECT_EQ(TableManager::getPetData(1, 2, false)->exp, 25);
    EXPECT_EQ(TableManager::getPetData(1, 2, false)->skillValue, 7);
    // Still one record per level: past the last level the fallback is level 3.
    EXPECT_EQ(TableManager::getPetData(1, 9, true)->level, 3);
    // A reply is merged into the list, so a level it does not mention keeps its login values.
    EXPECT_EQ(TableManager::getPetData(1, 1, false)->exp, 10);
}

TEST_F(TableManagerTest, PetLevelRowsWithoutExperienceOrLevelAreRefused) {
    // Clears errors logged earlier, so that the exact count below covers the refused records only.
    Log::ResetErrorCount();
    auto login = json::Parse(R"({"2":[{"level":1,"exp":0},{"level":0,"exp":10},
                                      {"level":2,"exp":-5},{"level":3,"exp":30}]})",
                             "test");
    TableManager::loadServerPetData(&*login);
    EXPECT_EQ(TableManager::getPetData(2, 1, false), nullptr);
    EXPECT_EQ(TableManager::getPetData(2, 2, false), nullptr);
    EXPECT_EQ(TableManager::getPetData(2, 3, false)->exp, 30);
    // One error for each refused record: experience 0, level 0 and experience -5. Only level 3 is
    // kept.
    EXPECT_EQ(Log::ErrorCount(), 3);
    // A reply's bad record leaves the good one of its level in place.
    auto reply = json::Parse(R"([{"level":3,"exp":0}])", "test");
    TableManager::loadServerPetDataByPet(2, &*reply);
    // The bad record is refused before it can replace anything, so the value from login stays.
    EXPECT_EQ(TableManager::getPetData(2, 3, false)->exp, 30);
}

}  // namespace
}  // namespace tolvaro
