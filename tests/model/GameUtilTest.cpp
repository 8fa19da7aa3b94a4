/*
 * Pins down three GameUtil helpers: merging item lists, ordering items by priority, and timing a
 * progress bar. Each test calls a helper directly and compares the result with fixed values. The
 * merge test also checks that its input lists come back unchanged.
 */
#include "model/GameUtil.h"

#include <gtest/gtest.h>

#include <vector>

namespace tolvaro {
namespace {

TEST(GameUtilTest, MergeAddsUpMergeableTypesWithoutTouchingTheCallersRecords) {
    const std::vector<Item> origin = {Item(ItemType::Coin, 100)};
    // Coins add up to 100 + 50 = 150 and spins to 5 + 2 = 7. The two boxes, with ids 3 and 4, stay
    // separate entries, and the Card and Equip items do not appear in the result at all.
    const std::vector<Item> added = {Item(ItemType::Coin, 50),  Item(ItemType::Card, 1, 7),
                                     Item(ItemType::Spins, 5),  Item(ItemType::Spins, 2),
                                     Item(ItemType::Box, 1, 3), Item(ItemType::Box, 1, 4),
                                     Item(ItemType::Equip, 1)};
    const auto merged = GameUtil::mergeItems(origin, added);
    // The vectors are compared element by element, so the order counts too: the original coin
    // entry comes first, then the added items in the order they arrived.
    const std::vector<Item> expected = {Item(ItemType::Coin, 150), Item(ItemType::Spins, 7),
                                        Item(ItemType::Box, 1, 3), Item(ItemType::Box, 1, 4)};
    EXPECT_EQ(merged, expected);
    EXPECT_EQ(origin[0].itemCount, 100);
    EXPECT_EQ(added[0].itemCount, 50);
}

TEST(GameUtilTest, SortItemsByPriority) {
    std::vector<Item> items = {Item(ItemType::WildCard, 1),
                               Item(ItemType::Coin, 1),
                               Item(ItemType::Gem, 1),
                               Item(ItemType::RandomCard, 1),
                               Item(ItemType::RandomBuilding, 1),
                               Item(ItemType::GiftBox, 1),
                               Item(ItemType::Box, 1),
                               Item(ItemType::ItemToActivity, 1)};
    std::vector<ItemType> order;
    // The input is deliberately not in the expected order, so a sort that did nothing would fail.
    for (const Item& item : GameUtil::sortItems(items))
        order.push_back(item.itemType);
    EXPECT_EQ(order, (std::vector<ItemType>{ItemType::Box, ItemType::GiftBox, ItemType::RandomCard,
                                            ItemType::Gem, ItemType::Coin, ItemType::WildCard,
                                            ItemType::ItemToActivity, ItemType::RandomBuilding}));
    EXPECT_EQ(GameUtil::getItemPriority(ItemType::Pet), 113);
}

TEST(GameUtilTest, ProgressBarDurations) {
    // No change in percentage still takes 8/60 of a second. The values below fit 8/60 + 0.5 *
    // sqrt(distance): for 0.5 that is 0.133 + 0.354 = 0.487, and for 1.0 it is 0.133 + 0.5 =
    // 0.633.
    EXPECT_FLOAT_EQ(GameUtil::getDiffPercentTime(0.3f, 0.3f), 8.0f / 60.0f);
    EXPECT_NEAR(GameUtil::getDiffPercentTime(0.5f, 0.0f), 0.487f, 0.001f);
    EXPECT_NEAR(GameUtil::getDiffPercentTime(1.0f, 0.0f), 0.633f, 0.001f);
    // A shrinking bar: the same time as growing over the same distance, never NaN.
    EXPECT_FLOAT_EQ(GameUtil::getDiffPercentTime(0.0f, 0.5f),
                    GameUtil::getDiffPercentTime(0.5f, 0.0f));
}

}  // namespace
}  // namespace tolvaro
