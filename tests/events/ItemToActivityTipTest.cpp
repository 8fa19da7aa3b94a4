/*
 * Tests the tip that explains an event started by an item: its duration text, the badges for each
 * event type and its place on the screen. SetUp writes one art bundle for each banner and gives
 * ActivityManager four item configurations, from which createAndPopup builds a tip by item id.
 * Only one tip can be open at a time, so a test closes a tip and steps on before it opens the
 * next.
 */
#include "events/ItemToActivityTipController.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <filesystem>

#include "core/LocaleManager.h"
#include "data/ResUtil.h"
#include "events/ActivityManager.h"
#include "events/EventTestSupport.h"
#include "events/ItemEventArt.h"
#include "support/BundleWriter.h"
#include "support/EngineTest.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

// Event items 20 (coin boom "boom"), 19 and 18 (island mania "mania", five and four building
// types) and 30 (art without an "introduce" picture).
class ItemToActivityTipTest : public testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Art("boom", {"boom_introduce", "boom_title"});
        Art("mania", {"mania_introduce", "mania_brand", "mania_brand2"});
        Art("plain", {"plain_icon"});
        boost::json::object items;
        // Builds one item configuration. The fields of `extra` are laid over the common ones and
        // replace any of the same name. Since the start is 0, `end` is also the duration in
        // milliseconds.
        auto item = [&](int32_t id, int32_t type, const char* banner, int64_t end,
                        boost::json::object extra) {
            boost::json::object c =
                testing::EventConfig(id, type, "event_" + std::to_string(id), 0, end);
            c["bannerName"] = banner;
            c["activityItem"] = true;
            for (auto& [k, v] : extra)
                c[k] = v;
            items[std::to_string(id)] = c;
        };
        // 7,200,000 ms are two hours.
        item(20, 20, "boom", 7'200'000, {{"boomConfig", {{"boomPercent", 50}}}});
        item(19, 19, "mania", 172'800'000,
             {{"discountConfig", {{"discountPercent", 30}, {"buildingTypes", {0, 1, 2, 3, 4}}}}});
        // 90,000 ms are a minute and a half, which checks that the text rounds down. Four building
        // types instead of five make this a discount on only a part of them.
        item(18, 19, "mania", 90'000,
             {{"discountConfig", {{"discountPercent", 30}, {"buildingTypes", {0, 1, 2, 3}}}}});
        // Exactly 24 hours, the limit between a text in hours and one in days.
        item(30, 12, "plain", 86'400'000, {});
        ActivityManager::Instance().init({}, {}, items, false);
    }
    void TearDown() override {
        // The UI goes first, while the events its tips were made from still exist, and the base
        // class comes last.
        UIManager::DestroySelf();
        ActivityManager::Release();
        EngineTest::TearDown();
    }
    // Writes the bundle for one banner: an atlas that lists the sprite names. The file name, the
    // atlas name and the sprite prefix all follow the banner name, so a test chooses the art
    // through `bannerName`.
    static void Art(const std::string& banner, const std::vector<std::string>& sprites) {
        boost::json::array list;
        for (const auto& s : sprites)
            list.emplace_back(s);
        testing::WriteBundle(
            std::filesystem::path(ResUtil::PersistDataPath()) / "Extra" / (banner + "_item.bdl"),
            {{banner + ".spriteatlas",
              boost::json::serialize(boost::json::object{{"sprites", list}})}});
    }
    // A fatal gtest assertion needs a function that returns void, so this one only records the
    // failure and may still return null. Callers assert the pointer again before they use it.
    static ItemToActivityTipController* Open(int32_t id, TipLayout::Point at = {}) {
        auto* tip = ItemToActivityTipController::createAndPopup(id, at, 0.5f);
        EXPECT_NE(tip, nullptr) << id;
        return tip;
    }
    static bool Shown(const Handle<Image>& image) { return image && image->node().activeSelf(); }
};

TEST_F(ItemToActivityTipTest, DurationTexts) {
    const auto& events = ActivityManager::Instance();
    // 172,800,000 ms / 86,400,000 = 2 days.
    EXPECT_EQ(ItemEventDuration(events.getItemToActivityConfig(19)), "2day");
    EXPECT_EQ(ItemEventDuration(events.getItemToActivityConfig(20)),
              "2" + LocaleManager::L("common_hour"));
    EXPECT_EQ(ItemEventDuration(events.getItemToActivityConfig(18)),
              "1" + LocaleManager::L("common_min"));
    // A full 24 hours still reads as hours and not as one day.
    EXPECT_EQ(ItemEventDuration(events.getItemToActivityConfig(30)),
              "24" + LocaleManager::L("common_hour"));
    // No item 99 is configured, and a lookup without a result gives an empty text.
    EXPECT_EQ(ItemEventDuration(events.getItemToActivityConfig(99)), "");
}

TEST_F(ItemToActivityTipTest, BadgesFollowTheEventType) {
    ItemToActivityTipController* boom = Open(20);
    ASSERT_NE(boom, nullptr);
    EXPECT_EQ(boom->introduceImage->sprite, "boom_introduce");
    EXPECT_TRUE(Shown(boom->coinBoomDiscountImage));
    EXPECT_EQ(boom->coinBoomDiscountImage->sprite, "boom_title");
    // The label shows the total and not the bonus: 100 + the configured boomPercent of 50.
    EXPECT_EQ(boom->coinBoomDiscountLabel->text, "150%");
    EXPECT_FALSE(Shown(boom->islandManiaDiscountImage));
    EXPECT_EQ(ItemToActivityTipController::createAndPopup(19, {}, 0), nullptr)
        << "one tip at a time";
    boom->Close();
    // Lets the closed tip go; until then the next createAndPopup would return null.
    Step(1);

    ItemToActivityTipController* whole = Open(19);
    ASSERT_NE(whole, nullptr);
    EXPECT_TRUE(Shown(whole->islandManiaDiscountImage));
    // The "entire" badge appears with all five building types listed. Item 18 lists four and shows
    // only the discount badge.
    EXPECT_TRUE(Shown(whole->islandManiaEntireImage));
    // The discount is shown as configured, without the 100 that the coin boom adds.
    EXPECT_EQ(whole->islandManiaDiscountLabel->text,
              LocaleManager::LFormat("island_mania_discount", "30%"));
    whole->Close();
    Step(1);
    ItemToActivityTipController* part = Open(18);
    ASSERT_NE(part, nullptr);
    EXPECT_TRUE(Shown(part->islandManiaDiscountImage));
    EXPECT_FALSE(Shown(part->islandManiaEntireImage));
    part->Close();
    Step(1);

    ItemToActivityTipController* plain = Open(30);
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(Shown(plain->introduceImage));
    EXPECT_EQ(plain->introduceLabel->text, "") << "no picture: nothing is filled";
}

TEST_F(ItemToActivityTipTest, TheTipStaysOnTheScreen) {
    ItemToActivityTipController* right = Open(20, {2.5f, 0, 0});
    ASSERT_NE(right, nullptr);
    const float w = right->rootNode->sizeDelta().x;
    // Near the right edge the pivot moves from 0.5 to 0.9, which shifts the body to the left. The
    // arrow moves the other way by the same share, 0.9 - 0.5 = 0.4 of the width, and so keeps
    // pointing at the given place.
    EXPECT_FLOAT_EQ(right->arrow->transform().position.x, 0.4f * w);
    EXPECT_FLOAT_EQ(right->rootNode->pivot.x, 0.9f);
    EXPECT_FLOAT_EQ(right->rootNode->pivot.y, 0.0f);
    right->Close();
    Step(1);
    ItemToActivityTipController* top = Open(20, {0, 4.0f, 0});
    ASSERT_NE(top, nullptr);
    EXPECT_FLOAT_EQ(top->rootNode->pivot.x, 0.5f);
    // Near the top edge the tip hangs below its point instead of standing above it, so the arrow
    // is turned over to point up.
    EXPECT_FLOAT_EQ(top->rootNode->pivot.y, 1.0f);
    EXPECT_FLOAT_EQ(top->arrow->transform().rotation.z, 180.0f);
}

}  // namespace
}  // namespace tolvaro
