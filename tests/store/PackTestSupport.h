/*
 * Builds the data that tests of a multi-tier pack run on: products for the store's map, the pack's
 * configuration and player record, the bundle with its popup and cell, and the grant text a server
 * sends. A tier's index ties these together, because the product, the configuration and the grant
 * take their product id from the same function. Tests run on the fixture, which registers the
 * offer makers. They add the products and write the bundle before they open the pack and show its
 * popup.
 */
#pragma once

#include <boost/json.hpp>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/OfferWiring.h"
#include "data/ResUtil.h"
#include "events/ActivityFactory.h"
#include "events/ActivityManager.h"
#include "events/ActivityType.h"
#include "events/EventTestSupport.h"
#include "store/MultiTiersPackActivity.h"
#include "store/OfferActivities.h"
#include "store/StoreManager.h"
#include "store/StoreTestSupport.h"
#include "support/BundleWriter.h"

namespace tolvaro::testing {

// The opened event, its default record and the grant's record share this id, which is how a
// grant's record refers to the pack that OpenPack opened.
constexpr int32_t kPackId = 9005;
constexpr const char* kPackName = "tier_pack";
constexpr const char* kClaimRoute = "logic.activityHandler.claimMultiTierFree";

// The index counts from zero, so the first tier's id ends in "tier0".
inline std::string TierProductId(int i) {
    return "com.quillory.velmorastin.tier" + std::to_string(i);
}

// Multi-tier products for the store's map: `prices` in cents, each paying 1000 × (i + 1) coins.
inline void AddTierProducts(const std::vector<int>& prices) {
    StoreManager::Products list;
    for (size_t i = 0; i < prices.size(); ++i) {
        // The price text is put together digit by digit so that small cents keep their leading
        // zero: 499 gives "$4.99", 5 gives "$0.05" and 0 gives "$0.00".
        auto p = std::shared_ptr<Product>(Product::Parse(boost::json::value{
            {"id", TierProductId(static_cast<int>(i))},
            {"price", prices[i]},
            {"priceText", "$" + std::to_string(prices[i] / 100) + "." +
                              std::to_string(prices[i] % 100 / 10) +
                              std::to_string(prices[i] % 10)},
            {"items", {{{"itemType", 0}, {"itemCount", 1000 * static_cast<int>(i + 1)}}}}}));
        // The JSON above names no sub-store type, so it is set by hand before the product joins
        // the list.
        p->productType = Product::SubStoreType::MultiTiers;
        list.push_back(p);
    }
    StoreManager::Instance().updateActivityProducts(std::nullopt, list);
}

// The pack's configuration: one tier per limit, naming the products above in order.
inline boost::json::object PackConfig(const std::vector<int>& limits, int subType) {
    // Limits {1, 1} give tiers for tier0 and tier1 that can each be taken once. Pass no more
    // limits than the prices given to AddTierProducts, or the last tiers name products which that
    // call did not add.
    boost::json::array tiers;
    for (size_t i = 0; i < limits.size(); ++i)
        tiers.push_back(boost::json::object{{"productId", TierProductId(static_cast<int>(i))},
                                            {"countLimit", limits[i]}});
    return {{"multiTiers", tiers}, {"subType", subType}};
}

inline ActivityData PackRecord(int32_t tierIndex, std::vector<int32_t> counts,
                               int32_t id = kPackId) {
    // Starts from the general event record and fills in just the two fields that tell the player's
    // place in the pack. The counts may be empty, for a player who has taken nothing yet.
    ActivityData d = EventRecord(id, ActivityType::MULTI_TIERS_PACK);
    d.tierIndex = tierIndex;
    d.buyCounts = std::move(counts);
    return d;
}

inline MultiTiersPackActivity& OpenPack(const std::vector<int>& limits, int32_t tierIndex,
                                        std::vector<int32_t> counts, int subType = 400) {
    // Casting to a reference throws std::bad_cast if the event was made as another class, so a
    // test stops here instead of going on with a null pointer.
    return dynamic_cast<MultiTiersPackActivity&>(
        OpenEvent(kPackId, ActivityType::MULTI_TIERS_PACK, kPackName, PackConfig(limits, subType),
                  PackRecord(tierIndex, std::move(counts))));
}

// The store with its catalogue, and the registry making the store's event classes as the
// client's offer wiring has it.
class PackTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        // The makers are registered once the store is set up and cleared before it is torn down,
        // so they do not outlive the test that needs them.
        RegisterOfferMakers();
    }
    void TearDown() override {
        ClearActivityMakers();
        StoreTest::TearDown();
    }
};

// A grant of tier `i` as the server sends it, moving the record to `tierIndex` and `counts`.
inline std::string TierGrant(const std::string& orderId, int i, int32_t tierIndex,
                             const std::vector<int32_t>& counts) {
    boost::json::array c;
    for (int32_t n : counts)
        c.push_back(n);
    // The record carries the pack's new state along with the goods. For example, tierIndex 1 with
    // counts {1} says that tier 0 was taken once and the player has moved on to tier 1.
    boost::json::object record{
        {"activityId", kPackId},  {"activityType", ActivityType::MULTI_TIERS_PACK},
        {"activityStatus", 1},    {"endTime", -1},
        {"tierIndex", tierIndex}, {"buyCounts", c}};
    // The amount follows the same rule as AddTierProducts, 1000 coins for tier 0 and 2000 for tier
    // 1, so both places must change together. The order id may be empty, as it is for a free tier.
    return boost::json::serialize(
        boost::json::object{{"type", "S2CPurchaseGrant"},
                            {"errorCode", 0},
                            {"orderId", orderId},
                            {"productId", TierProductId(i)},
                            {"items", {{{"itemType", 0}, {"itemCount", 1000 * (i + 1)}}}},
                            {"activityList", {record}}});
}

// The parts a tier cell's template holds.
inline boost::json::array CellParts() {
    // The extra pair of braces makes "components" an array holding one object. With one pair
    // fewer, Boost.JSON would read the braces as the object itself.
    auto text = [](const char* name) {
        return boost::json::object{{"name", name}, {"components", {{{"type", "Text"}}}}};
    };
    auto image = [](const char* name) {
        return boost::json::object{{"name", name}, {"components", {{{"type", "Image"}}}}};
    };
    // The scrolled cell's template and each fixed cell are built from this one list, so a part
    // added or renamed here changes in both layouts.
    return {image("Background"),
            boost::json::object{{"name", "Rewards"}},
            boost::json::object{{"name", "BuyButton"},
                                {"size", {120, 60}},
                                {"components", {{{"type", "Image"}}, {{"type", "Button"}}}},
                                {"children", {text("Label")}}},
            boost::json::object{{"name", "Lock"}},
            text("BuyCount"),
            text("Available"),
            boost::json::object{{"name", "Done"}},
            boost::json::object{{"name", "Anim"}},
            image("UnlockBackground"),
            image("Arrow")};
}

// The pack's bundle: the list and grid popups' template, their cell, and the fixed-cell popup
// of the pick-one and one-plus-one families with `fixedCells` cells, and the atlas.
inline void WritePackBundle(const std::vector<std::string>& sprites = {}, int fixedCells = 3) {
    auto text = [](const char* name) {
        return boost::json::object{{"name", name}, {"components", {{{"type", "Text"}}}}};
    };
    // Cells stand 200 apart from x = 0, so the default three are Cell0 at 0, Cell1 at 200 and
    // Cell2 at 400. With fixedCells 0 the "Cells" node is still there, but empty.
    boost::json::array cells;
    for (int i = 0; i < fixedCells; ++i)
        cells.push_back(boost::json::object{{"name", "Cell" + std::to_string(i)},
                                            {"position", {200 * i, 0}},
                                            {"children", CellParts()}});
    // One popup template carries both layouts, the "ScrollView" with its "Content" and the row of
    // fixed "Cells", so a single bundle serves packs of either kind.
    boost::json::array children = {
        text("TimeLabel"),
        text("DescLabel"),
        boost::json::object{{"name", "CloseButton"},
                            {"components", {{{"type", "Image"}}, {{"type", "Button"}}}}},
        boost::json::object{{"name", "ScrollView"},
                            {"size", {610, 800}},
                            {"children", {boost::json::object{{"name", "Content"}}}}},
        boost::json::object{{"name", "Cells"}, {"children", cells}},
        boost::json::object{{"name", "AnimNode"}},
    };
    const std::string popup = boost::json::serialize(
        boost::json::object{{"name", "IntroductionPopup"}, {"children", children}});
    const std::string cell = boost::json::serialize(boost::json::object{
        {"name", "TierCellItem"}, {"size", {295, 200}}, {"children", CellParts()}});
    // Without sprites the atlas is still written, with an empty list.
    boost::json::array list;
    for (const std::string& s : sprites)
        list.emplace_back(s);
    // The file is named after kPackName, the name OpenPack gives the event, so the two must stay
    // the same.
    WriteBundle(std::filesystem::path(ResUtil::PersistDataPath()) / "Activity" /
                    (std::string(kPackName) + ".bdl"),
                {{"IntroductionPopup.json", popup},
                 {"TierCellItem.json", cell},
                 {"activityAtlas.spriteatlas",
                  boost::json::serialize(boost::json::object{{"sprites", list}})}});
}

}  // namespace tolvaro::testing
