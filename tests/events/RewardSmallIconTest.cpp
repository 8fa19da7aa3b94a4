/*
 * Fills one small reward slot with different items and checks the icon, its label and the nodes
 * left under the icon. Setup writes two art bundles to the persistent data folder and registers
 * the event items that name them, so a slot can find its art locally; the bundle without the
 * picture leads into the download path instead. The tests fill the same slot repeatedly, so a fill
 * must also undo what the one before it left behind.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "data/ResUtil.h"
#include "engine/Log.h"
#include "events/ActivityBase.h"
#include "events/ActivityManager.h"
#include "events/EventTestSupport.h"
#include "support/BundleWriter.h"
#include "support/EngineTest.h"
#include "support/FakeHttp.h"
#include "ui/UIColor.h"
#include "ui/UIManager.h"
#include "ui/UIUtil.h"

namespace tolvaro {
namespace {

// A small reward slot (an icon with a count label beside it) of an event screen, and event
// items 40 (art with its "icon" picture and an animated banner) and 41 (art without either).
class RewardSmallIconTest : public testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Art("flag", {"flag_icon"}, true);
        Art("bare", {}, false);
        boost::json::object items;
        items["40"] = ItemEvent(40, "flag", true);
        items["41"] = ItemEvent(41, "bare", false);
        ActivityManager::Instance().init({}, {}, items, false);
        Node& slot = Node::Create("Slot");
        icon = &Node::Create("Icon", &slot).AddComponent<Image>();
        label = &Node::Create("Label", &slot).AddComponent<Text>();
    }
    // The UI and the activities go before the engine is torn down, so no icon and no item 40 or 41
    // stays in the shared managers for the next test.
    void TearDown() override {
        UIManager::DestroySelf();
        ActivityManager::Release();
        EngineTest::TearDown();
    }
    static boost::json::object ItemEvent(int32_t id, const char* banner, bool anim) {
        boost::json::object c = testing::EventConfig(id, 20, banner, 0, 3'600'000);
        c["bannerName"] = banner;
        c["activityItem"] = true;
        c["hasAnim"] = anim ? 1 : 0;
        return c;
    }
    // Writes "<banner>_item.bdl" into the Extra folder, holding an atlas that lists the given
    // sprites and, if wanted, a skeleton file. Art("flag", {"flag_icon"}, true) gives
    // flag_item.bdl with flag.spriteatlas and spineAnim.json.
    static void Art(const std::string& banner, const std::vector<std::string>& sprites, bool anim) {
        boost::json::array list;
        for (const auto& s : sprites)
            list.emplace_back(s);
        std::map<std::string, std::string> files = {
            {banner + ".spriteatlas",
             boost::json::serialize(boost::json::object{{"sprites", list}})}};
        if (anim)
            files["spineAnim.json"] = R"({"name":"spineAnim"})";
        testing::WriteBundle(
            std::filesystem::path(ResUtil::PersistDataPath()) / "Extra" / (banner + "_item.bdl"),
            files);
    }
    // The banners under the icon that stay.
    int Banners() const {
        int n = 0;
        for (size_t i = 0; i < icon->node().childCount(); ++i) {
            const Node* child = icon->node().GetChild(i);
            // A destroyed node can still be listed as a child for a while, so nodes already being
            // destroyed are left out. The node is called "spinAnim", unlike the bundle's
            // "spineAnim" file.
            n += child->name() == "spinAnim" && !child->IsDestroying();
        }
        return n;
    }

    Image* icon = nullptr;
    Text* label = nullptr;
};

TEST_F(RewardSmallIconTest, APlainRewardShowsItsPictureCountAndColour) {
    struct Case {
        ItemType type;
        int64_t count;
        UIColorValue colour;
    };
    const Case cases[] = {
        {ItemType::Coin, 1500, UIColor::CoinColor},
        {ItemType::Spins, 25000, UIColor::SpinColor},
        {ItemType::Gem, 30, UIColor::White},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        const Item item(c.type, c.count, 0);
        // Starting from a transparent icon makes the later check for alpha 1 meaningful; otherwise
        // the value left by the previous case would pass it.
        icon->color.a = 0;
        ActivityBase::showRewardSmallIcon(item, icon, label);
        auto sprite = UIUtil::getItemSprite(c.type, false, 0);
        ASSERT_TRUE(sprite);
        EXPECT_EQ(icon->sprite, sprite->sprite);
        EXPECT_EQ(label->text, UIUtil::getActivityItemCountValue(c.type, c.count, 0, true));
        EXPECT_FALSE(label->text.empty());
        EXPECT_FLOAT_EQ(label->color.r, c.colour.R());
        EXPECT_FLOAT_EQ(label->color.b, c.colour.B());
        EXPECT_FLOAT_EQ(icon->color.a, 1) << "a plain picture is opaque";
        EXPECT_EQ(Banners(), 0);
    }
    // The label still holds the gem count from the last case, so an empty text shows that the call
    // cleared it even though the icon is null.
    ActivityBase::showRewardSmallIcon(Item(ItemType::Coin, 5, 0), nullptr, label);
    EXPECT_EQ(label->text, "") << "a slot without an icon only empties its label";
}

TEST_F(RewardSmallIconTest, AnEventItemsBannerShowsOnceOverTheHiddenPictureAndGoesWithIt) {
    const Item ticket(ItemType::ItemToActivity, 1, 40);
    ActivityBase::showRewardSmallIcon(ticket, icon, label);
    ActivityBase::showRewardSmallIcon(ticket, icon, label);
    EXPECT_EQ(Banners(), 1) << "filled again, the slot keeps its one banner";
    EXPECT_EQ(icon->node().GetChild(0)->name(), "spinAnim") << "drawn under the rest";
    EXPECT_FLOAT_EQ(icon->color.a, 0);
    EXPECT_EQ(icon->sprite, "flag_icon");

    // A plain reward in the same slot has to remove the banner and make the picture visible again,
    // since the ticket left the icon at alpha 0.
    ActivityBase::showRewardSmallIcon(Item(ItemType::Coin, 100, 0), icon, label);
    EXPECT_EQ(Banners(), 0);
    EXPECT_FLOAT_EQ(icon->color.a, 1);
}

TEST_F(RewardSmallIconTest, APictureMissingAfterItsDownloadIsReportedAndNotFetchedAgain) {
    // The event item's art has no "icon": the slot fetches once and then keeps what it has
    // instead of fetching and filling again for ever.
    auto http = testing::FakeHttp::Install();  // the content server has nothing new
    // Taken before the slot is filled, so that a higher count afterwards comes from the missing
    // picture and not from setup.
    const int errors = Log::ErrorCount();
    ActivityBase::showRewardSmallIcon(Item(ItemType::ItemToActivity, 1, 41), icon, label);
    Advance(1);
    EXPECT_GT(Log::ErrorCount(), errors);
    EXPECT_FLOAT_EQ(icon->color.a, 1) << "the spinner is gone and the slot is drawn";
    EXPECT_EQ(icon->node().childCount(), 0u) << "no spinner is left under the icon";
    // The count is taken once the first fetch has settled. A slot that reacted to the missing
    // picture by downloading again would raise it during the ten seconds that follow.
    const size_t requests = http->requested.size();
    EXPECT_GT(requests, 0u) << "the item's bundle was asked for";
    Advance(10);
    EXPECT_EQ(http->requested.size(), requests);
}

}  // namespace
}  // namespace tolvaro
