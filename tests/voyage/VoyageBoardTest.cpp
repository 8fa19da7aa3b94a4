/*
 * Pins the numbers the voyage's screens are laid out by, then the popups and the bank board that
 * hold its prizes. The layout tests call VoyageLayout's static functions on plain values and need
 * no fixture. The tests on VoyageTest build a controller, call its tap handlers directly and move
 * time on with Advance, because several outcomes depend on how long a popup has been open.
 * Repeated taps are made on purpose-built popups to show that one decision or one payment comes
 * out of them.
 */
#include "voyage/VoyageRewardBoardController.h"

#include <gtest/gtest.h>

#include "voyage/VoyageConfirmController.h"
#include "voyage/VoyageLayout.h"
#include "voyage/VoyageMultiRewardController.h"
#include "voyage/VoyageRewardItemController.h"
#include "voyage/VoyageTestSupport.h"
#include "voyage/VoyageTreasureReviveController.h"

namespace tolvaro {
namespace {

TEST(VoyageLayoutTable, CupsStandAroundTheTable) {
    // The scale follows the height on the table: 0.8 at y 152.5, 0.9 for the mirrored pair at x
    // 200 and -200, and full size at y -80. Both arrays use the same cup index, so a change of
    // order must be made in both.
    const Vector3 expected[] = {{0, 152.5f, 0}, {200, 36, 0}, {0, -80, 0}, {-200, 36, 0}};
    const float scales[] = {0.8f, 0.9f, 1, 0.9f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(VoyageLayout::cupPosition(i), expected[i]) << i;
        EXPECT_FLOAT_EQ(VoyageLayout::cupScale(i), scales[i]) << i;
    }
}

TEST(VoyageLayoutTable, TheMapHasOneSectionPerFourStages) {
    // The count is rounded up to whole sections: 4 stages fill one, a fifth opens the second, and
    // 13 need a fourth that holds a single stage. No stages give no section.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {4, 1}, {5, 2}, {10, 3}, {12, 3}, {13, 4}};
    for (auto [stages, sections] : cases)
        EXPECT_EQ(VoyageLayout::sectionCount(stages), sections) << stages;
}

TEST(VoyageLayoutTable, BankCellsFillRowsOfFive) {
    struct Case {
        int index, count;
        float x, y;
    } cases[] = {
        {0, 1, 0, 0},      {0, 4, -157.5f, 0},  // four cells centred on their own count
        {3, 4, 157.5f, 0}, {0, 5, -210, 0},
        {5, 6, -210, 90},  // the sixth starts a second row at the left-most place
        {6, 7, -105, 90},
    };
    // Cells stand 105 apart. Four of them start at -1.5 * 105 = -157.5 and five at -2 * 105 =
    // -210. With more than five the row is centred as a full one, so index 5 returns to -210 and
    // goes up by the row step of 90 in y.
    for (const Case& c : cases) {
        const Vector3 p = VoyageLayout::bankCellPosition(c.index, c.count);
        EXPECT_FLOAT_EQ(p.x, c.x) << c.index << "/" << c.count;
        EXPECT_FLOAT_EQ(p.y, c.y) << c.index << "/" << c.count;
    }
    // The fifth cell already gives the board a height of its own, 100, although it still fits the
    // first row. The sixth adds one row step: 100 + 90 = 190.
    EXPECT_FLOAT_EQ(VoyageLayout::bankBoardHeight(4), 0) << "the template's own size";
    EXPECT_FLOAT_EQ(VoyageLayout::bankBoardHeight(5), 100);
    EXPECT_FLOAT_EQ(VoyageLayout::bankBoardHeight(6), 190);
}

TEST(VoyageLayoutTable, TheReviveListPutsWildCardsFirst) {
    // No type occurs twice here, so the test fixes the order between types but says nothing about
    // the order of two items of the same type.
    const std::vector<Item> sorted = VoyageLayout::sortForRevive(
        {Item(ItemType::Shield, 1), Item(ItemType::Coin, 5), Item(ItemType::WildCard, 1),
         Item(ItemType::Box, 1), Item(ItemType::DynamicCard, 1), Item(ItemType::Spins, 2)});
    std::vector<ItemType> types;
    for (const Item& i : sorted)
        types.push_back(i.itemType);
    EXPECT_EQ(types,
              (std::vector<ItemType>{ItemType::WildCard, ItemType::Spins, ItemType::Coin,
                                     ItemType::Box, ItemType::DynamicCard, ItemType::Shield}));
}

class VoyageBoardTest : public testing::VoyageTest {};

TEST_F(VoyageBoardTest, TheBankMergesByTypeAndIdWhileCellsGatherByType) {
    VoyageTreasureActivity& voyage = Voyage(0);
    Node& parent = Node::Create("Bank");
    Node& board = Node::Create("Board", &parent);
    VoyageRewardBoardController bank;
    bank.init(&voyage, &parent, &board, nullptr, VoyageRewardItemController::LoadTemplate());
    bank.addOneItem(Item(ItemType::Box, 1, 2), false);
    bank.addOneItem(Item(ItemType::Box, 1, 3), false);
    bank.addOneItem(Item(ItemType::Coin, 100), false);
    bank.addOneItem(Item(ItemType::Coin, 250), false);
    bank.addOneItem(Item(ItemType::Shield, 1), false);
    bank.addOneItem(Item(ItemType::Shield, 1), false);

    // Six additions leave five items. Only the coins are summed, 100 + 250 = 350; the boxes differ
    // in id, and the two shields stay separate entries although they are alike.
    const std::vector<Item> owned = bank.getOwnedItems();
    ASSERT_EQ(owned.size(), 5u) << "chests of two ids, one coin item, two shields";
    EXPECT_EQ(owned[0].itemId, 2);
    EXPECT_EQ(owned[1].itemId, 3);
    EXPECT_EQ(owned[2].itemCount, 350);
    // The same items make three cells in the order their types first came: boxes, coins, shields.
    // The box cell keeps both ids in its list, so it can show one icon and still know what it
    // holds.
    ASSERT_EQ(bank.cellCount(), 3u);
    EXPECT_EQ(bank.cell(0)->labelText(), "2") << "a chest cell counts pieces";
    EXPECT_EQ(bank.cell(0)->itemList().size(), 2u);
    EXPECT_EQ(bank.cell(1)->itemCount(), 350);
    EXPECT_EQ(bank.cell(2)->itemCount(), 2);
    EXPECT_EQ(bank.cell(0)->spriteName(), "voyage_box_icon");
    // An item whose type already has a cell is aimed at that cell. A gem has none yet, so its
    // target is the place a fourth cell will take, index 3 of 4, which is x 157.5 and not the
    // position for the present count of three.
    EXPECT_EQ(bank.getNextItemGolbalPos(Item(ItemType::Coin, 1)),
              bank.cell(1)->node().transform().position);
    EXPECT_EQ(bank.getNextItemGolbalPos(Item(ItemType::Gem, 1)),
              VoyageLayout::bankCellPosition(3, 4));
    Node::Destroy(parent);
}

TEST_F(VoyageBoardTest, ConfirmTextsNameTheStagesToTheSafeStage) {
    // A negative count yields no text at all, which tells the caller to leave the label alone.
    // Zero and one have keys of their own, and two takes the general one with the number filled
    // in.
    EXPECT_FALSE(VoyageConfirmController::TipText(-1)) << "the template's own text";
    EXPECT_EQ(VoyageConfirmController::TipText(0), LocaleManager::L("vot_popup_desc_just0"));
    EXPECT_EQ(VoyageConfirmController::TipText(1),
              LocaleManager::LFormat("vot_popup_desc_just1", 1));
    EXPECT_EQ(VoyageConfirmController::TipText(2),
              LocaleManager::LFormat("vot_popup_desc_just", 2));

    bool answer = false;
    int answers = 0;
    // The callback gets true for giving up. As answer also starts out false, the counter is what
    // proves that the callback ran at all.
    VoyageConfirmController* popup = VoyageConfirmController::createAndPopup(
        2, [&](bool giveUp) { answer = giveUp, ++answers; }, Item(ItemType::Spins, 50));
    ASSERT_NE(popup, nullptr);
    popup->onPlayOn();
    popup->onGiveUp();  // the first tap decides
    Advance(1);
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(answer);
}

TEST_F(VoyageBoardTest, ThePayOutLaysOutItsMergedItemsInTheEventGrid) {
    struct Case {
        int n;
        std::vector<int> rows;
        float scale;
    } cases[] = {{5, {3, 2}, 1}, {9, {4, 4, 1}, 0.8f}};
    for (const Case& c : cases) {
        std::vector<Item> items;
        // Each box gets another id, so that merging leaves all n of them and the grid really has n
        // places to fill.
        for (int i = 0; i < c.n; ++i)
            items.emplace_back(ItemType::Box, 1, i + 1);
        VoyageMultiRewardController* popup =
            VoyageMultiRewardController::createAndPopup(items, nullptr, "voyage_treasure_9104");
        ASSERT_NE(popup, nullptr);
        Node* list = popup->node().Find("RewardNode");
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->childCount(), static_cast<size_t>(c.n));
        std::vector<int> rows;
        float lastY = 1e9f;
        for (size_t i = 0; i < list->childCount(); ++i) {
            const float y = list->GetChild(i)->transform().position.y;
            // A change of y between neighbouring children opens a new row, which relies on the
            // children standing in row order. The start value of 1e9 matches no real position, so
            // the first child opens a row and back() is never called on an empty vector.
            if (y != lastY)
                rows.push_back(0);
            ++rows.back();
            lastY = y;
        }
        EXPECT_EQ(rows, c.rows) << c.n;
        // A chest is drawn at 0.9 of the grid's own scale: 0.9 for five items and 0.8 * 0.9 = 0.72
        // for nine.
        EXPECT_FLOAT_EQ(list->GetChild(0)->transform().scale.x, c.scale * 0.9f) << "a chest";
        popup->Close();
        Advance(1);
    }
}

TEST_F(VoyageBoardTest, ThePayOutCollectsOnceFromOneSecondOn) {
    int closed = 0;
    VoyageMultiRewardController* popup = VoyageMultiRewardController::createAndPopup(
        {Item(ItemType::Coin, 300), Item(ItemType::Coin, 200), Item(ItemType::Card, 1, 101)},
        [&] { ++closed; }, "voyage_treasure_9104");
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->itemList().size(), 1u) << "coins summed, cards dropped";
    // This tap comes at time zero and must not pay. The next two come after 0.5 + 0.6 = 1.1
    // seconds; the first of them pays 300 + 200 on top of the 1,000 in the purse, and the second
    // must add nothing.
    popup->onClickCollect();
    Advance(0.5);
    EXPECT_EQ(HProfileManager::Instance().Coins(), 1000) << "not before a second has passed";
    Advance(0.6);
    popup->onClickCollect();
    popup->onClickCollect();
    Advance(10);
    EXPECT_EQ(HProfileManager::Instance().Coins(), 1500);
    EXPECT_EQ(closed, 1);
}

}  // namespace
}  // namespace tolvaro
