/*
 * Checks two calculations on plain values against tables of expected numbers, with no scene or
 * engine set up. The camera part turns a screen size into a viewport, an optional view size and a
 * scale ratio. The tip part picks a kind and size for a list of items, and separately places a tip
 * around a point and says where its arrow goes.
 */
#include <gtest/gtest.h>

#include "ui/CameraAdapter.h"
#include "ui/TipLayout.h"

namespace tolvaro {
namespace {

// At 1080 x 2400 the aspect 0.45 is under 1125 / 2436 = 0.46182, so the viewport height is 0.45 /
// 0.46182 = 0.9744 and y is half the rest, 0.0128. The view size keeps 6.4 units of width in
// sight: 3.2 / 0.46182 = 6.929.
TEST(CameraAdapterTest, FitsScreens) {
    struct Case {
        float width, height;
        float aspect;
        float rectY, rectHeight;
        std::optional<float> orthographicSize;
        // The fitted aspect over the design aspect, capped at 1: 0.5625 / 0.56338 = 0.99844.
        float scaleRatio;
    };
    const Case cases[] = {
        // Taller than 2436 / 1125: letterboxed, then a larger view for the narrow aspect.
        {1080, 2400, 0.46182f, 0.01280f, 0.97440f, 6.92913f, 0.81972f},
        {1125, 2436, 0.46182f, 0, 1, 6.92913f, 0.81972f},  // the tallest shape exactly
        {1080, 2340, 0.46182f, 0.00031f, 0.99938f, 6.92913f, 0.81972f},  // just taller
        {1080, 1920, 0.5625f, 0, 1, 5.68889f, 0.99844f},  // 11.36 x 0.5625 = 6.39 < 6.4
        {640, 1136, 0.56338f, 0, 1, std::nullopt, 1},     // the design screen
        {1536, 2048, 0.75f, 0, 1, std::nullopt, 1},       // tablet
        {2048, 1536, 1.33333f, 0, 1, std::nullopt, 1},    // landscape
    };
    for (const Case& c : cases) {
        const CameraAdapter::Fit fit = CameraAdapter::Compute(c.width, c.height);
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        EXPECT_NEAR(fit.aspect, c.aspect, 1e-4);
        EXPECT_FLOAT_EQ(fit.rect.x, 0);
        EXPECT_NEAR(fit.rect.y, c.rectY, 1e-4);
        EXPECT_FLOAT_EQ(fit.rect.width, 1);
        EXPECT_NEAR(fit.rect.height, c.rectHeight, 1e-4);
        // ASSERT leaves the test on a mismatch, because the next lines dereference both optionals.
        ASSERT_EQ(fit.orthographicSize.has_value(), c.orthographicSize.has_value());
        if (c.orthographicSize) {
            EXPECT_NEAR(*fit.orthographicSize, *c.orthographicSize, 1e-3);
        }
        EXPECT_NEAR(fit.scaleRatio, c.scaleRatio, 1e-4);
    }
    // A screen with no size leaves the camera alone.
    EXPECT_FALSE(CameraAdapter::Compute(0, 0).orthographicSize);
    EXPECT_FLOAT_EQ(CameraAdapter::Compute(0, 0).scaleRatio, 1);
}

// In the mixed lists a wild card outranks a box, and a box outranks plain items. Plain widths are
// 90 per item plus 40, so 220 for two and 310 for three, but a single item gets 180, not 130. The
// chance line raises the height from 146 to 250.
TEST(TipLayoutTest, RewardTipSizes) {
    using Kind = TipLayout::RewardTipContent::Kind;
    using Box = TipLayout::BoxContent;
    // Id 3 is a known box with nothing in it, ids above it are unknown; both must end as an
    // EmptyBox of 180 x 146.
    auto boxes = [](int32_t id) -> std::optional<std::vector<Box>> {
        if (id == 1)
            return std::vector<Box>{
                {ItemType::Coin, 100, 0}, {ItemType::Spins, 5, 0}, {ItemType::Card, 1, 0}};
        if (id == 2)
            return std::vector<Box>{{ItemType::Card, 2, 0.25}};
        if (id == 3)
            return std::vector<Box>{};
        return std::nullopt;
    };
    struct Case {
        const char* what;
        std::vector<Item> items;
        bool wildLine;
        Kind kind;
        float width, height;
    };
    const Case cases[] = {
        {"one coin", {Item(ItemType::Coin, 5)}, true, Kind::Items, 180, 146},
        {"two plain items",
         {Item(ItemType::Coin, 5), Item(ItemType::Spins, 2)},
         true,
         Kind::Items,
         220,
         146},
        {"three plain items",
         {Item(ItemType::Coin, 5), Item(ItemType::Spins, 2), Item(ItemType::Gem, 1)},
         true,
         Kind::Items,
         310,
         146},
        {"coins and a box of three",
         {Item(ItemType::Coin, 5), Item(ItemType::Box, 1, 1)},
         true,
         Kind::BoxContents,
         370,
         146},
        {"a box with a wild-card chance",
         {Item(ItemType::Box, 1, 2)},
         true,
         Kind::BoxContents,
         200,
         250},
        {"the same without the chance line",
         {Item(ItemType::Box, 1, 2)},
         false,
         Kind::BoxContents,
         200,
         146},
        {"a box without contents", {Item(ItemType::Box, 1, 3)}, true, Kind::EmptyBox, 180, 146},
        {"an unknown box", {Item(ItemType::Box, 1, 9)}, true, Kind::EmptyBox, 180, 146},
        {"a wild card first",
         {Item(ItemType::Coin, 1), Item(ItemType::WildCard, 1), Item(ItemType::Box, 1, 1)},
         true,
         Kind::WildCard,
         426,
         200},
        {"no items", {}, true, Kind::Items, 90, 146},
    };
    for (const Case& c : cases) {
        const auto content = TipLayout::RewardTipSize(c.items, boxes, c.wildLine);
        EXPECT_EQ(content.kind, c.kind) << c.what;
        EXPECT_FLOAT_EQ(content.width, c.width) << c.what;
        EXPECT_FLOAT_EQ(content.height, c.height) << c.what;
    }
    const auto withChance = TipLayout::RewardTipSize({Item(ItemType::Box, 1, 2)}, boxes, true);
    EXPECT_EQ(withChance.boxId, 2);
    // value_or(-1) turns a missing chance into an ordinary failed comparison.
    EXPECT_DOUBLE_EQ(withChance.wildCardChance.value_or(-1), 0.25);
    EXPECT_EQ(TipLayout::RewardTipSize({Item(ItemType::Box, 1, 1)}, {}, true).kind, Kind::EmptyBox);
}

// Points are in units, sizes in pixels, 100 to a unit. A 180 wide tip at 2.3 reaches 2.3 + 0.9 =
// 3.2, half the 6.4 design width, so the pivot moves to 0.9 and the arrow to 180 x 0.4 = 72; at
// 2.29 it stays centred. Upwards, 3.72 + 0.5 + 1.46 = 5.68 flips a reward tip, while 2.67 + 0.5 +
// 2.5 = 5.67 does not.
TEST(TipLayoutTest, Placement) {
    using P = TipLayout::Point;
    struct Case {
        const char* what;
        TipLayout::Placement actual;
        float pivotX, pivotY;
        std::optional<float> arrowX;
        float arrowY;
        bool flipped;
        float y;
    };
    const Case cases[] = {
        {"reward tip, one coin, right edge", TipLayout::PlaceRewardTip(180, 146, P{2.3f, 0}, 0.5f),
         0.9f, 0, 72, -73, false, 0.5f},
        {"reward tip, just inside", TipLayout::PlaceRewardTip(180, 146, P{2.29f, 0}, 0.5f), 0.5f, 0,
         std::nullopt, -73, false, 0.5f},
        {"reward tip, left edge", TipLayout::PlaceRewardTip(220, 146, P{-2.1f, 1}, 0.3f), 0.1f, 0,
         -88, -73, false, 1.3f},
        {"reward tip, near the top", TipLayout::PlaceRewardTip(180, 146, P{0, 3.72f}, 0.5f), 0.5f,
         1, std::nullopt, 73, true, 3.22f},
        {"reward tip, tall, below top", TipLayout::PlaceRewardTip(200, 250, P{0, 2.67f}, 0.5f),
         0.5f, 0, std::nullopt, -125, false, 3.17f},
        {"detail tip", TipLayout::PlaceRewardDetailTip(310, P{-1.7f, 4}, 0.3f), 0.1f, 1, -124, 73,
         true, 3.7f},
        {"text tip, middle", TipLayout::PlaceTextTip(P{0, 0}), 0.5f, 0, std::nullopt, -60, false,
         0.3f},
        {"text tip, right", TipLayout::PlaceTextTip(P{1, 0}), 0.9f, 0, 176, -60, false, 0.3f},
        {"text tip, left", TipLayout::PlaceTextTip(P{-1, 0}), 0.1f, 0, -176, -60, false, 0.3f},
        {"text tip, top", TipLayout::PlaceTextTip(P{0, 4}), 0.5f, 1, std::nullopt, 60, true, 3.7f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FLOAT_EQ(c.actual.pivotX, c.pivotX);
        EXPECT_FLOAT_EQ(c.actual.pivotY, c.pivotY);
        ASSERT_EQ(c.actual.arrowX.has_value(), c.arrowX.has_value());
        if (c.arrowX) {
            EXPECT_FLOAT_EQ(*c.actual.arrowX, *c.arrowX);
        }
        EXPECT_FLOAT_EQ(c.actual.arrowY, c.arrowY);
        EXPECT_EQ(c.actual.arrowFlipped, c.flipped);
        // An upright tip sits at the point plus the offset, a flipped one at the point minus it:
        // 3.72 - 0.5 = 3.22.
        EXPECT_NEAR(c.actual.position.y, c.y, 1e-5);
    }
}

}  // namespace
}  // namespace tolvaro
