/*
 * Checks the static helpers that turn an item's type, count and id into a sprite reference, a
 * colour or a short text, and those that change an image's material or create a texture. Sprite
 * choice runs against a small fake catalog of callbacks, so the expected fallbacks follow from
 * what that catalog admits to having. Most checks are rows of a table run through one loop, with
 * the row's type in the failure message. The count texts also depend on a lookup that is set
 * globally, which its test installs first and clears at the end.
 */
#include "ui/UIUtil.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/Node.h"
#include "support/EngineTest.h"

namespace tolvaro {
namespace {

using Source = ItemSpriteRef::Source;

// The common atlas holds the big picture of the coin only; box 7 has an atlas with both
// pictures; event item 3 has its small icon only.
ItemSpriteCatalog Catalog() {
    // Static, so the lambda below can read it without a capture and the returned catalog stays
    // usable after this function ends.
    static const std::set<std::pair<std::string, std::string>> sprites = {
        {"common_atlas", "reward_icon_coin_big"},
        {"common_atlas", "reward_icon_box_default_big"},
        {"box_7", "box_7_close"},
        {"box_7", "box_7_small_close"},
        {"box_8", "box_8_close"},
    };
    ItemSpriteCatalog catalog;
    // The match is exact on atlas and sprite together. The views are copied into strings because
    // the set's keys own their text.
    catalog.hasSprite = [](std::string_view atlas, std::string_view sprite) {
        return sprites.count({std::string(atlas), std::string(sprite)}) > 0;
    };
    // Answered apart from hasSprite, so a box can fall back in two ways: 8 has an atlas without
    // the small picture, 9 has no atlas at all.
    catalog.hasBoxAtlas = [](int32_t id) { return id == 7 || id == 8; };
    // Any name other than "icon" is denied even for id 3, which is what sends the big request for
    // that id to the default picture.
    catalog.hasActivityItemSprite = [](int32_t id, std::string_view name) {
        return id == 3 && name == "icon";
    };
    return catalog;
}

TEST(UIUtilTest, ItemSprites) {
    struct Case {
        ItemType type;
        bool isBig;
        int32_t id;
        // An empty optional means the type has no picture at all, which differs from falling back
        // to a default one.
        std::optional<ItemSpriteRef> expected;
    };
    auto common = [](const char* s) {
        return ItemSpriteRef{Source::CommonAtlas, "common_atlas", s};
    };
    // Plain names such as reward_icon_gem are expected although the catalog does not list them, so
    // a missing plain picture must not change the result; only the "_big", box and event pictures
    // depend on the catalog. Gift box ids are clamped to 1 to 10: 3 stays giftbox3, 25 becomes
    // giftbox10, 0 and -4 become giftbox1. The cast 999 must give no picture instead of a default.
    const Case cases[] = {
        {ItemType::Coin, false, 0, common("reward_icon_coin")},
        {ItemType::Coin, true, 0, common("reward_icon_coin_big")},
        {ItemType::Spins, true, 0, common("reward_icon_energy")},  // no "_big" in the atlas
        {ItemType::Spins, false, 0, common("reward_icon_energy")},
        {ItemType::Star, false, 0, common("reward_icon_star")},
        {ItemType::Card, false, 0, common("reward_icon_common_card")},
        {ItemType::Equip, false, 0, common("reward_icon_common_equip")},
        {ItemType::Gem, false, 0, common("reward_icon_gem")},
        {ItemType::RandomCard, false, 0, common("reward_icon_common_golden_card")},
        {ItemType::DynamicCard, false, 0, common("reward_icon_common_dynamic_card")},
        {ItemType::WildCard, false, 0, common("reward_icon_wild_card")},
        {ItemType::Pet, false, 2, common("reward_icon_pet")},
        {ItemType::PetExp, false, 0, common("reward_icon_exp")},
        {ItemType::PetFoodComm, false, 0, common("reward_icon_food")},
        {ItemType::GiftBox, false, 3, common("reward_icon_giftbox3")},
        {ItemType::GiftBox, false, 25, common("reward_icon_giftbox10")},
        {ItemType::GiftBox, false, 0, common("reward_icon_giftbox1")},
        {ItemType::GiftBox, false, -4, common("reward_icon_giftbox1")},
        {ItemType::WoodenChest, false, 0, common("reward_icon_cardPack1")},
        {ItemType::GoldenChest, false, 0, common("reward_icon_cardPack2")},
        {ItemType::MagicalChest, false, 0, common("reward_icon_cardPack3")},
        {ItemType::EquipWoodenChest, false, 0, common("reward_icon_chest1")},
        {ItemType::EquipGoldenChest, false, 0, common("reward_icon_chest2")},
        {ItemType::EquipMagicalChest, false, 0, common("reward_icon_chest3")},
        {ItemType::RandomBuilding, false, 0, common("reward_icon_random_building")},
        {ItemType::Box, false, 7, ItemSpriteRef{Source::BoxAtlas, "box_7", "box_7_small_close"}},
        {ItemType::Box, true, 7, ItemSpriteRef{Source::BoxAtlas, "box_7", "box_7_close"}},
        {ItemType::Box, false, 8, common("reward_icon_box_default")},  // atlas lacks the sprite
        {ItemType::Box, false, 9, common("reward_icon_box_default")},  // no atlas
        {ItemType::Box, true, 0, common("reward_icon_box_default_big")},
        {ItemType::ItemToActivity, false, 3, ItemSpriteRef{Source::ActivityItem, "", "icon"}},
        {ItemType::ItemToActivity, true, 3, common("reward_icon_activity_item_default")},
        {ItemType::ItemToActivity, false, 4, common("reward_icon_activity_item_default")},
        {ItemType::Shield, false, 0, std::nullopt},
        {ItemType::Attack, true, 0, std::nullopt},
        {ItemType::Raid, false, 0, std::nullopt},
        {ItemType::PetFoodFree, false, 0, std::nullopt},
        {ItemType::QuestPayout, false, 0, std::nullopt},
        {static_cast<ItemType>(999), false, 0, std::nullopt},
    };
    const ItemSpriteCatalog catalog = Catalog();
    for (const Case& c : cases)
        EXPECT_EQ(UIUtil::getItemSpriteRef(c.type, c.isBig, c.id, catalog), c.expected)
            << ItemTypeName(c.type) << " big " << c.isBig << " id " << c.id;
    // Without any atlas or event, the table's plain names remain.
    EXPECT_EQ(UIUtil::getItemSpriteRef(ItemType::Coin, true, 0, {}), common("reward_icon_coin"));
    // Box 7 has its own picture in the catalog above, but here no callback is set, so the helper
    // must cope with that and choose the default.
    EXPECT_EQ(UIUtil::getItemSpriteRef(ItemType::Box, false, 7, {}),
              common("reward_icon_box_default"));

    // Loading is needed while the item's own picture is unavailable: box 9 has no atlas yet, box 7
    // has one.
    EXPECT_TRUE(UIUtil::needLoading(ItemType::Box, 9, catalog));
    EXPECT_FALSE(UIUtil::needLoading(ItemType::Box, 7, catalog));
    EXPECT_TRUE(UIUtil::needLoading(ItemType::ItemToActivity, 4, catalog));
    EXPECT_FALSE(UIUtil::needLoading(ItemType::ItemToActivity, 3, catalog));
    // A coin never waits for a download, so even an empty catalog gives false.
    EXPECT_FALSE(UIUtil::needLoading(ItemType::Coin, 0, {}));
}

TEST(UIUtilTest, Colours) {
    // The parentheses around the braced value are required: without them the macro would split its
    // arguments at the commas.
    EXPECT_EQ(UIUtil::getItemColor(ItemType::Coin), (UIColorValue{254, 237, 35, 255}));
    EXPECT_EQ(UIUtil::getItemColor(ItemType::Spins), (UIColorValue{109, 243, 255, 255}));
    // Gems use plain white for the text, yet have an outline colour of their own, checked below.
    EXPECT_EQ(UIUtil::getItemColor(ItemType::Gem), UIColor::White);
    EXPECT_EQ(UIUtil::getItemColor(ItemType::PetExp), UIColor::White);
    EXPECT_EQ(UIUtil::getItemOutLineColor(ItemType::Coin), (UIColorValue{150, 49, 8, 255}));
    EXPECT_EQ(UIUtil::getItemOutLineColor(ItemType::Spins), (UIColorValue{57, 18, 188, 255}));
    EXPECT_EQ(UIUtil::getItemOutLineColor(ItemType::Gem), (UIColorValue{123, 8, 150, 255}));
    EXPECT_EQ(UIUtil::getItemOutLineColor(ItemType::Star), (UIColorValue{91, 37, 24, 255}));
    // The accessor gives the channel scaled to 0 to 1, here 237 / 255, about 0.929. Dividing by a
    // float avoids an integer result of 0.
    EXPECT_FLOAT_EQ(UIColor::CoinColor.G(), 237 / 255.0f);
    EXPECT_EQ(UIColor::LightGreenHTML, "52FDFF");
}

TEST(UIUtilTest, CountTexts) {
    // Only id 5 has a text, so id 6 shows what an empty answer gives.
    UIUtil::SetActivityItemDesLookup(
        [](int32_t id) { return id == 5 ? std::string("2d 3h") : std::string(); });
    struct Case {
        ItemType type;
        int64_t count;
        int32_t id;
        // When false, types such as Shield and Pet give an empty text; Coin shows its count either
        // way.
        bool needShow;
        const char* plain;
        const char* activity;
    };
    // The two columns part at 10,000 for Spins: 9,999 is written out in both, while 10,000 becomes
    // "10K" in the activity text only. Coins are shortened in both, 12,345 to "12K", and stars
    // keep bare digits without separators. For an event item the count is ignored and the lookup's
    // text is used.
    const Case cases[] = {
        {ItemType::Shield, 3, 0, false, "", ""},
        {ItemType::Shield, 3, 0, true, "3", "3"},
        {ItemType::Coin, 12'345, 0, false, "12K", "12K"},
        {ItemType::Coin, 999, 0, true, "999", "999"},
        {ItemType::PetExp, 2'000'000, 0, false, "2M", "2M"},
        {ItemType::Spins, 9'999, 0, false, "9,999", "9,999"},
        {ItemType::Spins, 10'000, 0, false, "10,000", "10K"},
        {ItemType::Gem, 1'234'567, 0, false, "1,234,567", "1.2M"},
        {ItemType::PetFoodComm, 25'000, 0, false, "25,000", "25K"},
        {ItemType::Star, 12'345, 0, false, "12345", "12345"},
        {ItemType::Pet, 1, 99, true, "1", "1"},  // not in the pet table: the plain text
        {ItemType::Pet, 1, 99, false, "", ""},
        {ItemType::ItemToActivity, 1, 5, true, "2d 3h", "2d 3h"},
        {ItemType::ItemToActivity, 1, 6, true, "", ""},
        {ItemType::Box, 2, 7, true, "2", "2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UIUtil::getItemCountValue(c.type, c.count, c.id, c.needShow), c.plain)
            << ItemTypeName(c.type) << " " << c.count;
        EXPECT_EQ(UIUtil::getActivityItemCountValue(c.type, c.count, c.id, c.needShow), c.activity)
            << ItemTypeName(c.type) << " " << c.count;
    }
    // The lookup outlives this test, so it is cleared to keep later tests independent of the order
    // they run in. Id 5 then gives an empty text.
    UIUtil::SetActivityItemDesLookup({});
    EXPECT_EQ(UIUtil::getItemCountValue(ItemType::ItemToActivity, 1, 5, true), "");
}

// A separate suite name is needed because GoogleTest does not allow TEST and TEST_F in one suite.
class UIUtilImageTest : public testing::EngineTest {};

TEST_F(UIUtilImageTest, MaterialsAreTheImagesState) {
    Image& image = Node::Create("Card").AddComponent<Image>();
    EXPECT_EQ(image.material, ImageMaterial::Default);
    // The materials are set one after another without a reset between, so each call must replace
    // the previous material, not merely change the default.
    UIUtil::setImageCardGray(&image);
    EXPECT_EQ(image.material, ImageMaterial::SingleColor);
    UIUtil::SetImageGray(&image);
    EXPECT_EQ(image.material, ImageMaterial::GrayScale);
    UIUtil::RecoverGrayImage(&image);
    EXPECT_EQ(image.material, ImageMaterial::Default);
    UIUtil::SetImageGray(nullptr);  // no image: nothing to do
    UIUtil::setImageCardGray(nullptr);
}

TEST_F(UIUtilImageTest, NewTexturesAreEmptyAndTheirOwn) {
    // Taken as a baseline, since other textures may already be alive; only the difference is
    // checked.
    const int before = Texture::LiveCount();
    auto first = UIUtil::createTexture2D();
    auto second = UIUtil::createTexture2D();
    // Stops the test here on failure, because the lines below dereference the handles.
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->width(), 1);
    EXPECT_EQ(first->height(), 1);
    EXPECT_EQ(Texture::LiveCount(), before + 2);
    // Data that cannot be decoded must return false and leave the texture at its 1 by 1 size.
    EXPECT_FALSE(first->LoadImage("not a picture"));
    EXPECT_EQ(first->width(), 1);
    // The count returns to the baseline only if these handles were the last owners, so it also
    // shows that the helper keeps no reference of its own.
    first.reset();
    second.reset();
    EXPECT_EQ(Texture::LiveCount(), before);
}

}  // namespace
}  // namespace tolvaro
