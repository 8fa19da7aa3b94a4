/*
 * Feeds reward items one at a time to a RewardBundlePaths and compares the two path lists it
 * gathers with the expected bundle paths. Add reports through its return value whether the item
 * could be accepted. Item-to-activity items find their banner by id in the shared ActivityManager,
 * which the fixture fills before each test.
 */
#include "events/RewardBundlePaths.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "events/ActivityManager.h"
#include "events/ItemEventArt.h"
#include "support/EngineTest.h"

namespace tolvaro {
namespace {

Item Of(ItemType type, int32_t id) {
    Item item(type, 1);
    item.itemId = id;
    return item;
}

// Item-to-activity items 501 ("Lucky_Spin"), 502 (the same banner) and 503 (a banner that
// climbs out of its folder).
class RewardBundlePathsTest : public testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        boost::json::object items{{"501", {{"activityId", 501}, {"bannerName", "Lucky_Spin"}}},
                                  {"502", {{"activityId", 502}, {"bannerName", "Lucky_Spin"}}},
                                  {"503", {{"activityId", 503}, {"bannerName", "../../etc"}}}};
        ActivityManager::Instance().init({}, {}, items, false);
    }
};

TEST_F(RewardBundlePathsTest, EachBundleIsNamedOnceInTheOrderOfItsName) {
    RewardBundlePaths paths;
    for (const Item& item : {Of(ItemType::Box, 7), Of(ItemType::Box, 12), Of(ItemType::Box, 7),
                             Of(ItemType::ItemToActivity, 502), Of(ItemType::ItemToActivity, 501),
                             Of(ItemType::Coin, 0)})
        EXPECT_TRUE(paths.Add(item));
    // The order is that of the strings, not of the numbers or of adding: "box_12" comes before
    // "box_7" because '1' sorts before '7'. The second box 7 adds no entry, and the coin is
    // accepted without giving a path to either list.
    EXPECT_EQ(paths.BoxPaths(), (std::vector<std::string>{"Box/box_12.bdl", "Box/box_7.bdl"}));
    EXPECT_EQ(paths.ItemToActivityPaths(),
              std::vector<std::string>{ItemEventBundlePath("Lucky_Spin")});
}

TEST_F(RewardBundlePathsTest, ABannerThatNamesNoBundleIsRefusedAndAnUnknownItemAddsNothing) {
    RewardBundlePaths paths;
    EXPECT_FALSE(paths.Add(Of(ItemType::ItemToActivity, 503)));
    EXPECT_TRUE(paths.Add(Of(ItemType::ItemToActivity, 999))) << "no configuration: nothing asked";
    EXPECT_TRUE(paths.ItemToActivityPaths().empty());
    EXPECT_TRUE(paths.BoxPaths().empty());
}

}  // namespace
}  // namespace tolvaro
