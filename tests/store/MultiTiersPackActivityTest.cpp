/*
 * Checks which tier of a multi-tier pack is on sale, which popup the pack opens, and where the
 * popups' cells, blocks and arrows are placed. A pack joins two things set up separately: the
 * tiers' products, put in the shared StoreManager by AddTierProducts, and the event with its
 * limits, current tier and counts, opened by OpenPack. A popup opens only once WritePackBundle has
 * run, and the continuation handed to it must run exactly once whether it opens or not. The two
 * table tests at the end need no fixture, as they check static calculations on plain numbers.
 */
#include "store/MultiTiersPackActivity.h"

#include <gtest/gtest.h>

#include "events/ActivityManager.h"
#include "store/MultiBlocksPackIntroduceController.h"
#include "store/MultiTiersPackIntroduceController.h"
#include "store/OnePlusOnePackIntroduceController.h"
#include "store/PackTestSupport.h"
#include "store/PickOnePackIntroduceController.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

using testing::AddTierProducts;
using testing::OpenPack;

class MultiTiersPackTest : public testing::PackTest {};

// With limits {1, 1, 2} only the last tier can be used up by its count. At tier 2 a count of 1
// leaves one purchase, while a count of 2 leaves none, although getCurrentProduct still returns
// the tier's product.
TEST_F(MultiTiersPackTest, SomethingIsLeftWhileALaterTierExistsOrTheLastIsNotUsedUp) {
    // Each price makes one product in tier order, so these three get TierProductId(0) to
    // TierProductId(2).
    AddTierProducts({0, 499, 999});
    struct Case {
        int32_t tierIndex;
        std::vector<int32_t> counts;
        bool available;
        bool hasCurrent;
    } cases[] = {
        {2, {1, 1, 1}, true, true},    // the last tier (limit 2) taken once
        {2, {1, 1, 2}, false, true},   // the last tier used up
        {0, {5, 5, 5}, true, true},    // a later tier exists whatever the counts
        {0, {}, true, true},           // no counts yet
        {3, {1, 1, 2}, false, false},  // past the last tier
        {2, {1}, true, true},          // a count the record lacks is 0
    };
    for (const Case& c : cases) {
        MultiTiersPackActivity& pack = OpenPack({1, 1, 2}, c.tierIndex, c.counts);
        EXPECT_EQ(pack.isAvaliable(), c.available) << c.tierIndex;
        EXPECT_EQ(pack.getCurrentProduct() != nullptr, c.hasCurrent) << c.tierIndex;
    }
    // Limits are read by tier index: index 2 gives 2, and an index outside 0 to 2 gives 0 instead
    // of reading past the list.
    MultiTiersPackActivity& pack = OpenPack({1, 1, 2}, 0, {});
    EXPECT_EQ(pack.getBuyLimit(2), 2);
    EXPECT_EQ(pack.getBuyLimit(3), 0);
    EXPECT_EQ(pack.getBuyLimit(-1), 0);
    EXPECT_EQ(pack.getCurrentProduct()->id, testing::TierProductId(0));
    // Tier and counts are still those of an untouched pack, so only the closing can turn the
    // answer to false.
    testing::CloseEvent(testing::kPackId);
    EXPECT_FALSE(pack.isAvaliable()) << "a closed record leaves nothing to take";
}

TEST_F(MultiTiersPackTest, TheProductListWaitsForTheStoreAndKeepsPlacesForProductsItLacks) {
    // The pack is opened before the store has any tier product. The null list it gives now must
    // not be kept, or the pack would stay shut when the products arrive.
    MultiTiersPackActivity& pack = OpenPack({1, 1, 1}, 0, {});
    EXPECT_FALSE(pack.isOpen()) << "the store's map is still empty";
    EXPECT_EQ(pack.getProductList(), nullptr);
    AddTierProducts({0, 499});  // tier 2's product is not sold
    ASSERT_TRUE(pack.isOpen());
    ASSERT_EQ(pack.getProductList()->size(), 3u);
    EXPECT_EQ(pack.getProductList()->at(1)->id, testing::TierProductId(1));
    // The missing product is a null entry, not a gap closed up: the list stays as long as the
    // tiers and index 2 still means tier 2. Users of the list must check each entry.
    EXPECT_EQ(pack.getProductList()->at(2), nullptr);
    AddTierProducts({0, 499, 999});
    EXPECT_EQ(pack.getProductList()->at(2), nullptr) << "built once, kept until configured again";
    MultiTiersPackActivity& again = OpenPack({1, 1, 1}, 0, {});
    EXPECT_EQ(again.getProductList()->size(), 3u);
    // Opening the same event again replaces the earlier pack, so the list holds the new one alone.
    EXPECT_EQ(MultiTiersPackActivity::getAvaliableMultiTiersPacks(),
              std::vector<MultiTiersPackActivity*>{&again});
}

TEST_F(MultiTiersPackTest, AMissingMiddleProductLeavesTheLaterTiersOnTheirOwnProducts) {
    // The store sells tiers 0 and 2 only.
    StoreManager::Products sold;
    // All three products are made first, so that the two to be sold can be picked from the store's
    // map by id.
    AddTierProducts({0, 499, 999});
    for (int i : {0, 2})
        sold.push_back(
            StoreManager::Instance().getMultiTiersProducts().at(testing::TierProductId(i)));
    // Releasing the store drops its knowledge of tier 1. The shared pointers in sold keep the two
    // picked products alive, and the cases below can compare raw pointers with them.
    StoreManager::Release();
    StoreManager::Instance().updateActivityProducts(std::nullopt, sold);
    struct Case {
        int32_t tierIndex;
        std::vector<int32_t> counts;
        const Product* current;
        bool available;
    };
    // sold[1] is the product of tier 2. If the list were packed without its gap, tier 1 would
    // wrongly sell it and tier 2 would have nothing.
    const Case cases[] = {
        {0, {}, sold[0].get(), true},
        {1, {1}, nullptr, true},           // its product is missing: nothing to sell there
        {2, {1, 0}, sold[1].get(), true},  // the last tier sells its own product
        {2, {1, 0, 2}, sold[1].get(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tierIndex);
        // At tier 1 with counts {1} there is no product to sell, yet the pack counts as available
        // because tier 2 still follows.
        MultiTiersPackActivity& pack = OpenPack({1, 1, 2}, c.tierIndex, c.counts);
        EXPECT_EQ(pack.getCurrentProduct(), c.current);
        EXPECT_EQ(pack.isAvaliable(), c.available);
        EXPECT_EQ(pack.getBoxItemPaths(), std::vector<std::string>{});
    }
}

TEST_F(MultiTiersPackTest, BoxesOfTheProductsAreExtraDownloadsOnce) {
    // Two goods of type 9 share item id 7, so they name one box file, which must be listed once.
    // The good of type 0 adds no path.
    auto p = std::shared_ptr<Product>(
        Product::Parse(boost::json::value{{"id", testing::TierProductId(0)},
                                          {"price", 0},
                                          {"items",
                                           {{{"itemType", 9}, {"itemId", 7}, {"itemCount", 1}},
                                            {{"itemType", 9}, {"itemId", 7}, {"itemCount", 2}},
                                            {{"itemType", 0}, {"itemCount", 100}}}}}));
    // The JSON carries no sub-store type, so it is set before the product goes to the store.
    p->productType = Product::SubStoreType::MultiTiers;
    StoreManager::Instance().updateActivityProducts(std::nullopt, StoreManager::Products{p});
    MultiTiersPackActivity& pack = OpenPack({1}, 0, {});
    EXPECT_EQ(pack.getBoxItemPaths(), (std::vector<std::string>{"Box/box_7.bdl"}));
    EXPECT_EQ(pack.getItemToActivityPaths(), std::vector<std::string>{});
    EXPECT_FALSE(pack.inRight());
    EXPECT_FALSE(pack.showRedDot());
}

TEST_F(MultiTiersPackTest, EachSubTypeOpensItsPopupAndTheContinuationRunsOnceOnEveryPath) {
    AddTierProducts({0, 499, 999});
    // Without the bundle no popup would open and each case would take the path of the missing
    // bundle, checked at the end.
    testing::WritePackBundle();
    struct Case {
        int subType;
        std::function<bool()> open;
    } cases[] = {
        {400, [] { return UIManager::Instance().ExistsUI<MultiTiersPackIntroduceController>(); }},
        {401, [] { return UIManager::Instance().ExistsUI<MultiTiersPackIntroduceController>(); }},
        {410, [] { return UIManager::Instance().ExistsUI<MultiBlocksPackIntroduceController>(); }},
        {411, [] { return UIManager::Instance().ExistsUI<MultiBlocksPackIntroduceController>(); }},
        {420, [] { return UIManager::Instance().ExistsUI<OnePlusOnePackIntroduceController>(); }},
        {430, [] { return UIManager::Instance().ExistsUI<PickOnePackIntroduceController>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subType);
        MultiTiersPackActivity& pack = OpenPack({1, 1, 1}, 0, {}, c.subType);
        int ran = 0;
        // The continuation belongs to the closing of the popup: the count has to stay 0 while it
        // is open and be 1 after.
        pack.showIntroducePopup([&ran] { ++ran; });
        ASSERT_TRUE(c.open());
        EXPECT_TRUE(MultiTiersPackActivity::isMultiTiersUIExist());
        EXPECT_EQ(ran, 0);
        // Only the popup of this sub-type exists, so the other lookups give null. The casts bring
        // the four unrelated pointer types to their common base, which lets one loop close
        // whichever is open.
        for (auto* popup : {static_cast<PackIntroducePopupBase*>(
                                UIManager::Instance().FindUI<MultiTiersPackIntroduceController>()),
                            static_cast<PackIntroducePopupBase*>(
                                UIManager::Instance().FindUI<MultiBlocksPackIntroduceController>()),
                            static_cast<PackIntroducePopupBase*>(
                                UIManager::Instance().FindUI<OnePlusOnePackIntroduceController>()),
                            static_cast<PackIntroducePopupBase*>(
                                UIManager::Instance().FindUI<PickOnePackIntroduceController>())})
            if (popup)
                popup->onClose();
        Advance(1);
        EXPECT_FALSE(MultiTiersPackActivity::isMultiTiersUIExist());
        EXPECT_EQ(ran, 1);
    }

    int ran = 0;
    OpenPack({1, 1, 1}, 0, {}, 499).showIntroducePopup([&ran] { ++ran; });
    EXPECT_EQ(ran, 1) << "an unknown sub-type opens nothing and goes on";
    // The sub-type 400 is a known one and the event has its own id, so the missing bundle is the
    // only reason why nothing opens.
    auto& unbundled = dynamic_cast<MultiTiersPackActivity&>(
        testing::OpenEvent(9006, ActivityType::MULTI_TIERS_PACK, "missing_pack",
                           testing::PackConfig({1, 1, 1}, 400), testing::PackRecord(0, {}, 9006)));
    unbundled.showIntroducePopup([&ran] { ++ran; });
    // Time passes before the count is read, so a second, delayed run of the continuation would
    // show as 3.
    Advance(1);
    EXPECT_EQ(ran, 2) << "a missing bundle opens nothing and goes on once";
    EXPECT_FALSE(MultiTiersPackActivity::isMultiTiersUIExist());
}

TEST_F(MultiTiersPackTest, TheLoginStepShowsTheAvailablePacksOneAfterAnotherThenGoesOn) {
    AddTierProducts({0, 499, 999});
    testing::WritePackBundle();
    OpenPack({1, 1, 1}, 0, {});
    int next = 0;
    MultiTiersPackActivity::checkMultiTierPacks([&next] { ++next; });
    auto* popup = UIManager::Instance().FindUI<MultiTiersPackIntroduceController>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(next, 0);
    popup->onClose();
    Advance(1);
    EXPECT_EQ(next, 1);

    // Tier index 3 is past the last of three tiers, so the step finds no available pack and goes
    // on at once, without any time passing.
    OpenPack({1, 1, 1}, 3, {1, 1, 1});  // everything taken
    MultiTiersPackActivity::checkMultiTierPacks([&next] { ++next; });
    EXPECT_EQ(next, 2);
    EXPECT_FALSE(MultiTiersPackActivity::isMultiTiersUIExist());
}

// The rows fit a first cell of min(tierIndex, count - 3), not below 0, and a last cell of first +
// 3, not past count - 1. Tier 1 of 6 gives 1 to 4, and tier 4 of 6 gives 3 to 5. A tier past the
// end, such as 7 of 2, still gives a valid window.
TEST(TierListWindowTable, FourCellsFromTheCurrentTierOrTheFourthFromLast) {
    struct Case {
        int32_t tierIndex, count, first, last;
    } cases[] = {
        {4, 6, 3, 5}, {1, 6, 1, 4}, {0, 6, 0, 3}, {5, 6, 3, 5},
        {0, 2, 0, 1}, {1, 2, 0, 1}, {0, 1, 0, 0}, {7, 2, 0, 1},
    };
    for (const Case& c : cases) {
        const TierListWindow w = TierListWindow::For(c.tierIndex, c.count);
        EXPECT_EQ(w.first, c.first) << c.tierIndex << " of " << c.count;
        EXPECT_EQ(w.last, c.last) << c.tierIndex << " of " << c.count;
    }
    // An empty list must show no cell, not even index 0.
    const TierListWindow none = TierListWindow::For(0, 0);
    EXPECT_FALSE(none.Shows(0));
}

TEST(BlockSnakeTable, BlocksRunAsASnakeAndArrowsPointToTheNext) {
    const Vector2 cell{295, 280}, gap{20, 15};
    // Two columns, positions at the cells' centres: x is 295 / 2 = 147.5 and then 147.5 + 295 + 20
    // = 462.5, while each row goes down by 280 + 15 = 295. The second row runs right to left, so
    // block 2 lies under block 1 and not under block 0.
    struct Pos {
        int k;
        float x, y;
    } positions[] = {
        {0, 147.5f, -140}, {1, 462.5f, -140}, {2, 462.5f, -435},
        {3, 147.5f, -435}, {4, 147.5f, -730}, {5, 462.5f, -730},
    };
    for (const Pos& p : positions) {
        const Vector2 at = BlockSnake::Position(p.k, cell, gap);
        EXPECT_FLOAT_EQ(at.x, p.x) << p.k;
        EXPECT_FLOAT_EQ(at.y, p.y) << p.k;
    }
    using Points = BlockSnake::Arrow::Points;
    // The arrows repeat every four blocks: right, down, left, down. An offset of -1 gives the
    // arrow of 0, not that of 3 as counting backwards round the cycle would.
    struct Arrow {
        int offset;
        float rotation, x, y;
        Points points;
    } arrows[] = {
        {0, 0, 156.5f, 0, Points::Right},   {1, -90, 0, -147, Points::Down},
        {2, 180, -156.5f, 0, Points::Left}, {3, -90, 0, -147, Points::Down},
        {4, 0, 156.5f, 0, Points::Right},   {-1, 0, 156.5f, 0, Points::Right},
    };
    for (const Arrow& a : arrows) {
        const BlockSnake::Arrow got = BlockSnake::ArrowFor(a.offset, {295, 280});
        EXPECT_FLOAT_EQ(got.rotation, a.rotation) << a.offset;
        EXPECT_FLOAT_EQ(got.position.x, a.x) << a.offset;
        EXPECT_FLOAT_EQ(got.position.y, a.y) << a.offset;
        EXPECT_EQ(got.points, a.points) << a.offset;
    }
    // Tiers 5 and 9 of 10 share the main index 4, so it does not simply follow the tier. A short
    // list and an empty one stay at 0 and never go negative.
    struct Main {
        int32_t tierIndex, count, main;
    } mains[] = {{0, 10, 0}, {5, 10, 4}, {9, 10, 4}, {2, 3, 0}, {0, 0, 0}};
    for (const Main& m : mains)
        EXPECT_EQ(BlockSnake::MainPosIndex(m.tierIndex, m.count), m.main)
            << m.tierIndex << " of " << m.count;
}

}  // namespace
}  // namespace tolvaro
