/*
 * Exercises MergeManager over a fake connector: laying out the server's list, saving and restoring
 * the board, merging, the reserve, offers of better pieces and tunables. Where a test uses SetBag,
 * it comes before Init, which builds the board from that list or keeps the saved arrangement if
 * the two agree. Picture gives the board as rows of item ids, with a star on cooling pieces. The
 * manager is a singleton, so tests that loop over setups release it and start it again for each
 * case.
 */
#include <gtest/gtest.h>

#include "core/DeviceHelper.h"
#include "engine/DeviceInfo.h"
#include "engine/Log.h"
#include "merge/MergeTestSupport.h"

namespace tolvaro {
namespace {

using testing::MergeTest;
using Rows = std::vector<std::string>;

TEST_F(MergeTest, TheBoardHeightComesFromTheScreen) {
    struct Case {
        int width, height;
        int32_t rows;
    };
    // 1080 x 1920 is 640 x 1138 in UI units: (1138 - 400) / 90 rows; 1536 x 2048 is a tablet.
    for (Case c : {Case{1080, 1920, 8}, Case{1080, 2400, 10}, Case{1536, 2048, 7}}) {
        SCOPED_TRACE(c.height);
        // The row count is worked out from the device's facts, so the manager and the device
        // helper both have to go before new facts can take effect.
        MergeManager::Release();
        DeviceHelper::DestroySelf();
        DeviceFacts facts;
        facts.platform = RuntimePlatform::Android;
        facts.screenWidth = c.width;
        facts.screenHeight = c.height;
        facts.safeArea = {0, 0, static_cast<float>(c.width), static_cast<float>(c.height)};
        DeviceInfo::Set(facts);
        // 1080 x 2400 becomes 640 x 1422 in UI units, room for 11 rows, which is cut to 10. The
        // tablet has 7 rows whatever its height.
        EXPECT_EQ(Merge().MAP_HEIGHT(), c.rows);
        EXPECT_EQ(Merge().getMapData().cellCount(), c.rows * 7);
    }
}

TEST_F(MergeTest, TheServerListIsLaidOutRowByRowWithTheRestInTheReserve) {
    SetBag(R"([{"guid":1,"itemId":1,"itemCount":3,"upgradeTime":-1},
               {"guid":102,"itemId":102,"itemCount":0,"upgradeTime":-1},
               {"guid":2,"itemId":2,"itemCount":60,"upgradeTime":-1}])");
    Init();
    const Rows picture = Picture();
    EXPECT_EQ(picture.front(), "1 1 1 2 2 2 2");
    EXPECT_EQ(picture.back(), "2 2 2 2 2 2 2");
    const int32_t cells = Merge().getMapData().cellCount();
    ASSERT_NE(Merge().getOneBubbleInfo(2), nullptr) << "a stack of count 0 takes no cell";
    // There are 63 pieces for the board. On 8 rows, for example, 56 find a cell and 7 wait in the
    // reserve.
    EXPECT_EQ(Merge().getOneBubbleInfo(2)->itemCount, 63 - cells);
    EXPECT_EQ(Merge().getOneBubbleInfo(102), nullptr);
    // This is the last number in use, not the next one: the first merge after it goes out with 41.
    EXPECT_EQ(Merge().MergeSeqId(), 40);
    // These are the worn weapons, not the best pieces on the board; guns of item 2 lie there and 1
    // is still reported.
    EXPECT_EQ(Merge().maxWeapon().attackWeaponId, 1);
    EXPECT_EQ(Merge().maxWeapon().raidWeaponId, 101);
}

TEST_F(MergeTest, TheSavedBoardIsKeptOnlyWhileItMatchesTheServerAndFitsTheBoard) {
    const char* bag = R"([{"guid":1,"itemId":1,"itemCount":2,"upgradeTime":-1},
                          {"guid":103,"itemId":103,"itemCount":1,"upgradeTime":-1}])";
    struct Case {
        const char* name;
        std::string saved;
        std::string firstRow;
        size_t bubbles;
    };
    auto piece = [](int guid, int id, int64_t count = 1) {
        return R"({"guid":)" + std::to_string(guid) + R"(,"itemId":)" + std::to_string(id) +
               R"(,"itemCount":)" + std::to_string(count) + R"(,"upgradeTime":-1})";
    };
    // A saved board lists pieces by cell under "map" and reserve stacks under "bubble". In the
    // first case one gun on cell 6, one in the reserve and the shovel on cell 3 add up to the
    // server's two and one. Cell 69 is the last of a ten-row board. The case with a bubble of -1
    // has three guns on cells, so its sum is 2 as well; a check of the sums alone would accept it.
    const std::vector<Case> cases = {
        {"a match keeps the saved arrangement",
         R"({"map":{"6":)" + piece(1, 1) + R"(,"3":)" + piece(103, 103) + R"(},"bubble":{"1":)" +
             piece(1, 1) + "}}",
         ". . . 103 . . 1", 1},
        {"a count that differs lays the server's list out",
         R"({"map":{"6":)" + piece(1, 1) + R"(,"3":)" + piece(103, 103) + "}}", "1 1 103 . . . .",
         0},
        {"a guid the server does not have lays it out",
         R"({"map":{"6":)" + piece(1, 1) + R"(,"5":)" + piece(1, 1) + R"(,"3":)" + piece(9, 9) +
             "}}",
         "1 1 103 . . . .", 0},
        {"a cell beyond the board (fewer rows than saved) lays it out",
         R"({"map":{"69":)" + piece(1, 1) + R"(,"3":)" + piece(103, 103) + R"(,"0":)" +
             piece(1, 1) + "}}",
         "1 1 103 . . . .", 0},
        {"unreadable text lays it out", "{\"map\":[", "1 1 103 . . . .", 0},
        // Each of these sums to the server's list but does not hold it.
        {"a stack on one cell lays it out",
         R"({"map":{"6":)" + piece(1, 1, 2) + R"(,"3":)" + piece(103, 103) + "}}",
         "1 1 103 . . . .", 0},
        {"a cell named twice lays it out",
         R"({"map":{"6":)" + piece(1, 1) + R"(,"06":)" + piece(1, 1) + R"(,"3":)" +
             piece(103, 103) + "}}",
         "1 1 103 . . . .", 0},
        {"a bubble of no pieces lays it out",
         R"({"map":{"6":)" + piece(1, 1) + R"(,"5":)" + piece(1, 1) + R"(,"4":)" + piece(1, 1) +
             R"(,"3":)" + piece(103, 103) + R"(},"bubble":{"1":)" + piece(1, 1, -1) + "}}",
         "1 1 103 . . . .", 0},
        {"bubbles beyond a count lay it out",
         R"({"map":{"3":)" + piece(103, 103) + R"(},"bubble":{"1":)" + piece(1, 1, 2147483647) +
             R"(,"01":)" + piece(1, 1, 2147483647) + "}}",
         "1 1 103 . . . .", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MergeManager::Release();
        SetBag(bag);
        // The text is written after the release and before Init, which reads it; it replaces
        // whatever the previous case saved.
        LocalStorage::SetString(MergeManager::STORAGE_MAP_KEY, c.saved,
                                LocalStorage::Scope::Player);
        Init();
        EXPECT_EQ(Picture().front(), c.firstRow);
        EXPECT_EQ(Merge().getBubbleDic().size(), c.bubbles);
        // Whatever was loaded is saved again on the next change, and reloads as it is.
        Merge().swapMapData({1, 0}, {1, 1});
        // The swap was between two empty cells of the second row, so it caused a save without
        // changing the first row.
        MergeManager::Release();
        Init();
        EXPECT_EQ(Picture().front(), c.firstRow);
    }
}

TEST_F(MergeTest, AMergeLandsOnTheDropCellGivesTheRestBackAndQueuesTheConsumedCount) {
    struct Case {
        Rows rows;  // the group, dragged from 1,0 onto 0,0
        Rows after;
        int64_t count;
        size_t newPieces;
    };
    // New pieces and then the rest go to the drop cell and the rings around it, in the order 0, 1,
    // 8, 7. Seven pieces make two from five, on cells 0 and 1, and the two left over land on 8 and
    // 7. Ten make four, which fill all of these cells.
    const std::vector<Case> cases = {
        {{"1 1 1 . . . .", "1 . . . . . ."}, {"2* 1 . . . . .", ". . . . . . ."}, 3, 1},
        {{"1 1 1 1 . . .", "1 . . . . . ."}, {"2* 2* . . . . .", ". . . . . . ."}, 5, 2},
        {{"1 1 1 1 1 1 .", "1 . . . . . ."}, {"2* 2* . . . . .", "1 1 . . . . ."}, 5, 2},
        {{"1 1 1 . . . .", "1 1 1 1 1 1 1"}, {"2* 2* . . . . .", "2* 2* . . . . ."}, 10, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows.front());
        MergeManager::Release();
        Init();
        // A cell and its space take two characters, so column 3 is read at position 6.
        for (int32_t r = 0; r < static_cast<int32_t>(c.rows.size()); ++r)
            for (int32_t col = 0; col < 7; ++col)
                if (c.rows[r][static_cast<size_t>(col) * 2] == '1')
                    Put(r, col, 1);
        const auto group = Merge().getAccessNeighbor({1, 0}, {0, 0});
        const auto placed = Merge().mergeWeapon(group);
        EXPECT_EQ(placed.front().index, 0) << "the first new piece lands on the drop cell";
        const Rows picture = Picture();
        EXPECT_EQ(Rows(picture.begin(), picture.begin() + 2), c.after);
        const auto* sent = connector->Last(kMerge);
        ASSERT_NE(sent, nullptr);
        // The request names the item that was consumed; the new pieces are described in equipList.
        EXPECT_EQ(sent->body.at("itemId").as_int64(), 1);
        EXPECT_EQ(sent->body.at("count").as_int64(), c.count);
        const auto& list = sent->body.at("equipList").as_array();
        ASSERT_EQ(list.size(), c.newPieces);
        const int64_t first = list[0].at("guid").as_int64();
        EXPECT_GT(first, MergeManager::GUID_MIN);
        // The pieces of one merge get consecutive guids.
        for (size_t k = 1; k < list.size(); ++k)
            EXPECT_EQ(list[k].at("guid").as_int64(), first + static_cast<int64_t>(k));
        // The new piece cools down for the next level's 120 s from the server's time.
        EXPECT_GE(list[0].at("upgradeTime").as_int64(), kLoginTime + 120'000);
        // The reply takes the seq from the request, so it settles that request before the next
        // case releases the manager.
        Answer(kMerge, Obj(R"({"type":"S2CEquipMerge","errorCode":0,"itemId":1,"count":3,
            "seq":)" + std::to_string(sent->body.at("seq").as_int64()) +
                           "}"));
    }
}

TEST_F(MergeTest, NothingMergesWithoutAGroupOrANextLevel) {
    Init();
    Put(0, 0, 1);
    Put(0, 1, 1);
    EXPECT_TRUE(Merge().mergeWeapon(Merge().getAccessNeighbor({0, 1}, {0, 0})).empty());
    // The group of top guns is passed in by hand, because getAccessNeighbor would give only a pair
    // for them. This way mergeWeapon's own check for a next level is reached.
    Put(1, 0, 10);
    Put(1, 1, 10);
    Put(1, 2, 10);
    EXPECT_TRUE(Merge().mergeWeapon({WeaponTile(1, 0), WeaponTile(1, 1), WeaponTile(1, 2)}).empty())
        << "the top level has no next level";
    EXPECT_EQ(Picture()[1], "10 10 10 . . . .");
    // A refused merge leaves the pieces where they are and must not reach the server either.
    EXPECT_EQ(Sent(kMerge), 0u);
}

TEST_F(MergeTest, AReserveStackFillsTheEmptyCellsAndKeepsTheRest) {
    // The board's size comes from the screen, so it is known before Init. The guns are counted to
    // leave exactly three cells for the five shovels.
    const int32_t cells = Merge().getMapData().cellCount();
    SetBag(R"([{"guid":3,"itemId":3,"itemCount":)" + std::to_string(cells - 3) +
           R"(,"upgradeTime":-1},{"guid":104,"itemId":104,"itemCount":5,"upgradeTime":-1}])");
    Init();
    // The shovels filled the last 3 cells; 2 wait in the reserve.
    ASSERT_EQ(Merge().getOneBubbleInfo(104)->itemCount, 2);
    Merge().setMapEquipInfo(0, 0, std::nullopt);
    int& offers = Count("MergeGetNewEquip");
    // Only cell 0 is free, so one shovel leaves the stack of two and the other stays in the
    // reserve.
    const auto placed = Merge().useBubble(104);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].index, 0);
    EXPECT_EQ(Merge().getOneBubbleInfo(104)->itemCount, 1);
    EXPECT_EQ(offers, 1) << "a shovel better than the worn 101 is offered";
    EXPECT_TRUE(Merge().useBubble(104).empty()) << "no free cell";
    // An item with no reserve stack gives an empty result, just like a full board.
    EXPECT_TRUE(Merge().useBubble(999).empty());
    // Five pieces with three free cells: three placed row by row, two kept.
    for (int32_t c : {2, 4, 6})
        Merge().setMapEquipInfo(1, c, std::nullopt);
    Merge().addToMapData({EquipInfo(5, 5)});
    // The free cells were 2, 4 and 6 of this row. The shovel still in the reserve does not move
    // into them by itself; it waits for useBubble.
    EXPECT_EQ(Picture()[1], "3 3 5 3 5 3 5");
    EXPECT_EQ(Merge().getOneBubbleInfo(5)->itemCount, 2);
}

TEST_F(MergeTest, EquipmentFromRewardsWaitsUntilThePresentationPlacesIt) {
    Init();
    // Count returns a reference that goes up with each event, so the value is read after the calls
    // below.
    int& placed = Count("GetNewEquip");
    HProfileManager::Instance().AddEquip(104, 2);
    EXPECT_EQ(Picture()[0], ". . . . . . .");
    // The second call finds nothing waiting: it places no piece and raises no second event.
    Merge().handleInGameObtain();
    Merge().handleInGameObtain();
    EXPECT_EQ(Picture()[0], "104 104 . . . . .");
    EXPECT_EQ(placed, 1);
    EXPECT_TRUE(Merge().hasNewTip());
    Merge().clearNewTip();
    EXPECT_FALSE(Merge().hasNewTip());
}

TEST_F(MergeTest, ABetterFinishedPieceIsOfferedOncePerItemGunsFirst) {
    Init();
    std::vector<std::string> offers;
    testing::TestConnections() += EventManager::Instance().AddListener(
        EventManager::Keys::MergeGetNewEquip, [&](IEventParam* p) {
            auto* offer = dynamic_cast<mergeNewEquipParam*>(p);
            offers.push_back(offer->equipType + " " + std::to_string(offer->itemId) + "@" +
                             std::to_string(offer->index));
        });
    Put(0, 3, 105);
    Put(1, 0, 4);
    // Item 6 would beat the gun of item 4, but its cool-down ends a second after login, so it
    // cannot be offered yet.
    Merge().setMapEquipInfo(1, 1, EquipInfo(200000, 6, 1, kLoginTime + 1000));
    // Cell 3 stands first in the list, yet the gun on cell 7 is offered ahead of the shovel. Cell
    // 20 is empty and adds nothing.
    Merge().checkNewEquip({3, 7, 8, 20});
    Merge().checkNewEquip({3});
    Merge().updateMaxWeaponId(4);
    Merge().checkNewEquip({});
    // Clearing the list would let both items be offered again. By the last check both are worn, so
    // neither is better than what the player has.
    Merge().clearUseEquipDic();
    Merge().updateMaxWeaponId(105);
    Merge().checkNewEquip({});
    EXPECT_EQ(offers, (std::vector<std::string>{"attack 4@7", "raid 105@3"}))
        << "a cooling piece is no offer; each item once until the screen clears the list";
    EXPECT_EQ(HProfileManager::Instance().AttackWeapon(), 4);
    EXPECT_EQ(HProfileManager::Instance().RaidWeapon(), 105);
}

TEST_F(MergeTest, AnEndedCoolDownShowsTheNewTip) {
    Init();
    Merge().setMapEquipInfo(0, 0, EquipInfo(200000, 2, 1, kLoginTime + 30'000));
    EXPECT_FALSE(Merge().hasNewTip());
    // Times are in milliseconds: the cool-down ends 30 seconds after login, and 31 seconds take
    // the clock past it.
    Advance(31, 1);
    EXPECT_TRUE(Merge().hasNewTip());
    EXPECT_TRUE(Merge().isEquipTimeUp());
}

TEST_F(MergeTest, TunablesKeepTheirDefaultsUnlessThePositiveValueIsGiven) {
    struct Case {
        const char* config;
        MergeManager::Tunables expected;
    };
    // Each key is judged on its own: zero, a negative number or text keeps that key's default,
    // while a valid key beside a missing one still counts. A config that is not an object changes
    // nothing.
    for (Case c :
         {Case{nullptr, {60, 30, 900}},
          Case{R"({"freeSeconds":90,"autoFreeSeconds":20,"secondPerGems":600})", {90, 20, 600}},
          Case{R"({"freeSeconds":90})", {90, 30, 900}},
          Case{R"({"secondPerGems":0,"freeSeconds":-5,"autoFreeSeconds":"x"})", {60, 30, 900}},
          Case{R"([1,2])", {60, 30, 900}}}) {
        // A null config stands for no setting at all; it cannot be passed on as text, so it is
        // replaced here and written as an empty string below.
        SCOPED_TRACE(c.config ? c.config : "none");
        WriteGameConfig(c.config ? c.config : "");
        // The config is read again by a new instance, and Init comes after it because the manager
        // takes its tunables from there.
        ConfigManager::Release();
        ConfigManager::Instance().initConfig(nullptr);
        const MergeManager::Tunables& t = Init().tunables();
        EXPECT_EQ(t.freeSeconds, c.expected.freeSeconds);
        EXPECT_EQ(t.autoFreeSeconds, c.expected.autoFreeSeconds);
        EXPECT_EQ(t.secondPerGems, c.expected.secondPerGems);
    }
}

TEST_F(MergeTest, TheWholeBoardReachesTheLogOnlyAtTheDebugLevel) {
    Init();
    std::vector<std::string> lines;
    Log::SetSink([&](LogLevel, const std::string& line) { lines.push_back(line); });
    // The piece is placed and swapped once at the info level, which must leave no dump; the swap
    // back at the debug level accounts for the single one expected.
    Log::OverrideLevel(LogLevel::Info);
    Put(0, 0, 1);
    Merge().swapMapData({0, 0}, {0, 1});
    Log::OverrideLevel(LogLevel::Debug);
    Merge().swapMapData({0, 1}, {0, 0});
    // The sink holds a reference to the local lines, so it is removed before the test returns.
    Log::SetSink(nullptr);
    size_t dumps = 0;
    for (const std::string& line : lines)
        dumps += line.find("storageValue == ") != std::string::npos ? 1 : 0;
    EXPECT_EQ(dumps, 1u);
}

}  // namespace
}  // namespace tolvaro
