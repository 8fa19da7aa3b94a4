/*
 * Opens the tip screens through their createAndPopup functions and checks size, text, placement
 * and the ways they close. The calls go through UIManager, which puts the tips under
 * UIRoot/TipsRoot, while the static hooks of the reward tip supply box contents and take over some
 * single items. Most tips refuse to open while one of their kind is showing, so each case closes
 * its tip and lets a moment pass before the next begins. Points are given in units and end up as
 * node positions multiplied by 100.
 */
#include <gtest/gtest.h>

#include "core/LocaleManager.h"
#include "data/ResManager.h"
#include "engine/Node.h"
#include "engine/SceneLoader.h"
#include "engine/ui/Input.h"
#include "support/EngineTest.h"
#include "ui/AudioManager.h"
#include "ui/CommonTextTipController.h"
#include "ui/QKRewardTipController.h"
#include "ui/QKSmallTipController.h"
#include "ui/QKTipsController.h"
#include "ui/UIManager.h"
#include "ui/UIPathHelper.h"

namespace tolvaro {
namespace {

using P = TipLayout::Point;

class TipsTest : public testing::EngineTest {
  protected:
    void TearDown() override {
        // The three hooks are static and may hold references to a finished test's locals, so they
        // are emptied first.
        QKRewardTipController::SetDynamicCardTip({});
        QKRewardTipController::SetItemToActivityTip({});
        QKRewardTipController::SetBoxContents({});
        // Screens go before the resources and sounds they use.
        UIManager::DestroySelf();
        ResManager::Release();
        AudioManager::Release();
        LocaleManager::Release();
        EngineTest::TearDown();
    }
    UIManager& ui() { return UIManager::Instance(); }
    // A tap on empty screen, which closes a tip once it may close.
    static void TapAnywhere() {
        Node* tips = SceneLoader::FindNode("UIRoot/TipsRoot");
        for (size_t i = 0; tips && i < tips->childCount(); ++i)
            if (Node* close = tips->GetChild(i)->Find("closeButton"))
                Input::Tap(*close);
    }
};

TEST_F(TipsTest, TextTipSizesAndClosesAfterThreeSeconds) {
    struct Case {
        Vector2 size;
        int fontSize;
        Vector2 shownSize;
        int shownFont;
    };
    // A zero width alone is enough to fall back to the template's 418 x 242, as {0, 500} shows,
    // and font size 0 keeps the template's 34. Size and font fall back separately: the same row
    // still takes font 20.
    const Case cases[] = {{{0, 0}, 0, {418, 242}, 34},
                          {{0, 500}, 20, {418, 242}, 20},
                          {{300, 100}, 0, {300, 100}, 34},
                          {{500, 300}, 40, {500, 300}, 40}};
    for (const Case& c : cases) {
        auto* tip = QKTipsController::createAndPopup("Sent!", c.size, c.fontSize);
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(tip->node().Find("Background")->transform().size, c.shownSize);
        Text* label = tip->node().Find("Background/Content")->GetComponent<Text>();
        EXPECT_EQ(label->fontSize, c.shownFont);
        EXPECT_EQ(label->text, "Sent!");
        Advance(2.9);
        EXPECT_TRUE(ui().ExistsUI<QKTipsController>());
        // 2.9 + 0.2 = 3.1 s, just past the three seconds; the check before it shows the tip didn't
        // go early.
        Advance(0.2);
        EXPECT_FALSE(ui().ExistsUI<QKTipsController>());
    }
    // Several text tips may show at once.
    QKTipsController::createAndPopup("a", {});
    QKTipsController::createAndPopup("b", {});
    EXPECT_EQ(ui().InstanceCount<QKTipsController>(), 2);
}

TEST_F(TipsTest, TextTipWithTooFewArgumentsKeepsItsTemplate) {
    // Only text and size are passed and the font size is left out. The tip then applies nothing at
    // all, not even the text it did receive.
    auto* tip = ui().OpenTips<QKTipsController>(Args{std::string("x"), Vector2{1, 1}});
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->node().Find("Background")->transform().size, (Vector2{418, 242}));
    EXPECT_EQ(tip->node().Find("Background/Content")->GetComponent<Text>()->text, "");
    Advance(5);
    EXPECT_TRUE(ui().ExistsUI<QKTipsController>()) << "no close timer";
    TapAnywhere();
    Advance(0.1);
    EXPECT_FALSE(ui().ExistsUI<QKTipsController>());
}

TEST_F(TipsTest, SmallTipIsOneAtATime) {
    auto* tip = QKSmallTipController::createAndPopup("Feed me", P{0, 3.4f}, true, {450, 120});
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->node().Find("Content")->transform().size, (Vector2{450, 120}));
    Node* label = tip->node().Find("Content/Label");
    // The label keeps a margin inside the content: 450 - 40 = 410 wide and 120 - 20 = 100 high.
    EXPECT_EQ(label->transform().size, (Vector2{410, 100}));
    EXPECT_EQ(label->GetComponent<Text>()->text, "Feed me");
    // 3.4 units x 100.
    EXPECT_FLOAT_EQ(tip->node().transform().position.y, 340);
    // A second request returns null and must leave the text of the open tip as it was.
    EXPECT_EQ(QKSmallTipController::createAndPopup("Other", P{}), nullptr);
    EXPECT_EQ(label->GetComponent<Text>()->text, "Feed me");
    Advance(2.4);
    EXPECT_TRUE(ui().ExistsUI<QKSmallTipController>());
    // The tip closes by itself between 2.4 and 2.6 s after opening.
    Advance(0.2);
    EXPECT_FALSE(ui().ExistsUI<QKSmallTipController>());

    // Leaving out the last two arguments gives a 400 x 200 tip with no timer, which only a tap
    // closes.
    auto* stays = QKSmallTipController::createAndPopup("Form", P{});
    ASSERT_NE(stays, nullptr);
    EXPECT_EQ(stays->node().Find("Content")->transform().size, (Vector2{400, 200}));
    TapAnywhere();  // too early: taps count after half a second
    // Still being open after this wait shows both that the early tap was dropped and that no timer
    // runs.
    Advance(5);
    EXPECT_TRUE(ui().ExistsUI<QKSmallTipController>());
    TapAnywhere();
    Advance(0.1);
    EXPECT_FALSE(ui().ExistsUI<QKSmallTipController>());
}

TEST_F(TipsTest, TextTipWithArrowClosesOnlyAfterMoreThanHalfASecond) {
    struct Case {
        float closeTime;
        bool closesItself;
    };
    // The limit itself doesn't count: 0.5 starts no timer, 0.6 does.
    const Case cases[] = {{0.5f, false}, {0, false}, {3, true}, {0.6f, true}};
    for (const Case& c : cases) {
        auto* tip = CommonTextTipController::createAndPopup(P{1, 0}, "Protected", c.closeTime);
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(CommonTextTipController::createAndPopup(P{}, "again", 3), nullptr);
        EXPECT_EQ(tip->textLabel->text, "Protected");
        // At x = 1 the tip touches the right edge, so the pivot goes to 0.9 and the arrow moves
        // 176 to the right to keep pointing at x = 1.
        EXPECT_FLOAT_EQ(tip->arrow->transform().position.x, 176);
        EXPECT_FLOAT_EQ(tip->rootNode->pivot.x, 0.9f);
        EXPECT_FLOAT_EQ(tip->node().transform().position.y, 30);
        // Longer than the longest close time in the table, so a tip that is still open has no
        // timer.
        Advance(3.1);
        EXPECT_EQ(!ui().ExistsUI<CommonTextTipController>(), c.closesItself) << c.closeTime;
        // Tips without a timer are closed here; for the others there is nothing left to tap. One
        // left open would make the next createAndPopup return null.
        TapAnywhere();
        Advance(0.1);
        ASSERT_FALSE(ui().ExistsUI<CommonTextTipController>());
    }
}

TEST_F(TipsTest, RewardTipContentsSizesAndPlaces) {
    // Box 4 includes a card with a chance of 0.3, which is what turns on the chance line and the
    // height of 250.
    QKRewardTipController::SetBoxContents(
        [](int32_t id) -> std::optional<std::vector<TipLayout::BoxContent>> {
            if (id != 4)
                return std::nullopt;
            return std::vector<TipLayout::BoxContent>{
                {ItemType::Coin, 1000, 0}, {ItemType::Spins, 20, 0}, {ItemType::Card, 2, 0.3}};
        });
    struct Case {
        const char* what;
        std::vector<Item> items;
        P pos;
        Vector2 size;
        size_t cells;
        float pivotX;
        std::optional<float> arrowX;
        bool chanceLine;
    };
    // The third row expects three cells for a coin plus a box of three. At x = -2 half its width
    // reaches -2 - 1.85 = -3.85, past the left edge at -3.2, so the pivot is 0.1 and the arrow
    // sits at -370 x 0.4 = -148.
    const Case cases[] = {
        {"one coin at the right edge",
         {Item(ItemType::Coin, 500)},
         P{2.3f, 0},
         {180, 146},
         1,
         0.9f,
         72,
         false},
        {"two plain items",
         {Item(ItemType::Coin, 5), Item(ItemType::Spins, 2)},
         P{},
         {220, 146},
         2,
         0.5f,
         std::nullopt,
         false},
        {"coins and a box of three",
         {Item(ItemType::Coin, 5), Item(ItemType::Box, 1, 4)},
         P{-2, 0},
         {370, 250},
         3,
         0.1f,
         -148,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* tip = QKRewardTipController::createAndPopup(c.items, c.pos, 0.5f);
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(tip->bgNode->sizeDelta(), c.size);
        EXPECT_EQ(tip->rewardTransform->childCount(), c.cells);
        EXPECT_FLOAT_EQ(tip->rootNode->pivot.x, c.pivotX);
        // Root and background share the pivot; if they differed, the background would shift away
        // from the arrow.
        EXPECT_FLOAT_EQ(tip->bgNode->pivot.x, c.pivotX);
        if (c.arrowX) {
            EXPECT_FLOAT_EQ(tip->arrow->transform().position.x, *c.arrowX);
        }
        // The point's y of 0 plus the offset 0.5, times 100.
        EXPECT_FLOAT_EQ(tip->node().transform().position.y, 50);
        EXPECT_EQ(tip->jokeCardItem->node().activeSelf(), c.chanceLine);
        EXPECT_EQ(QKRewardTipController::createAndPopup({Item(ItemType::Gem, 1)}, P{}, 0), nullptr)
            << "one reward tip at a time";
        // The tip must be open for a while before taps close it.
        Advance(0.6);
        TapAnywhere();
        Advance(0.1);
        ASSERT_FALSE(ui().ExistsUI<QKRewardTipController>());
    }
    // The first cell of the box shows the box's first content.
    auto* box = QKRewardTipController::createAndPopup({Item(ItemType::Box, 1, 4)}, P{}, 0.3f);
    ASSERT_NE(box, nullptr);
    Node* first = box->rewardTransform->GetChild(0);
    EXPECT_EQ(first->GetComponent<Image>()->sprite, "reward_icon_coin");
    // Counts are shown with thousands separators.
    EXPECT_EQ(first->Find("Count")->GetComponent<Text>()->text, "1,000");
}

TEST_F(TipsTest, SpecialSingleItemsGoElsewhere) {
    auto* wild = QKRewardTipController::createAndPopup({Item(ItemType::WildCard, 1)}, P{}, 0.5f);
    ASSERT_NE(wild, nullptr);
    // The controller is the same as for other rewards, but it is built on another prefab, with a
    // fixed size and no item cells.
    EXPECT_EQ(wild->loader().PrefabName, "CommonWildCardTip");
    EXPECT_EQ(wild->bgNode->sizeDelta(), (Vector2{426, 200}));
    EXPECT_EQ(wild->rewardTransform->childCount(), 0u);
    // The wild-card tip has to be gone before the next calls, or they would return null simply
    // because a reward tip is open.
    wild->Close();
    Advance(0.1);

    std::vector<std::string> opened;
    // A single item of these types is handed to its hook and createAndPopup returns null, so
    // callers can't take null to mean that nothing was shown.
    QKRewardTipController::SetDynamicCardTip([&](const Item& item, P, float) {
        opened.push_back("card " + std::to_string(item.itemId));
    });
    QKRewardTipController::SetItemToActivityTip([&](const Item& item, P, float h) {
        // to_string prints six decimals, hence "0.250000" in the expected list.
        opened.push_back("event " + std::to_string(item.itemId) + " " + std::to_string(h));
    });
    EXPECT_EQ(QKRewardTipController::createAndPopup({Item(ItemType::DynamicCard, 1, 7)}, P{}, 0.5f),
              nullptr);
    EXPECT_EQ(
        QKRewardTipController::createAndPopup({Item(ItemType::ItemToActivity, 1, 9)}, P{}, 0.25f),
        nullptr);
    EXPECT_EQ(opened, (std::vector<std::string>{"card 7", "event 9 0.250000"}));
    EXPECT_FALSE(ui().ExistsUI<QKRewardTipController>());
    // Among several items they are ordinary cells.
    auto* mixed = QKRewardTipController::createAndPopup(
        {Item(ItemType::DynamicCard, 1, 7), Item(ItemType::Coin, 3)}, P{}, 0.5f);
    ASSERT_NE(mixed, nullptr);
    EXPECT_EQ(mixed->loader().PrefabName, "CommonRewardTip");
    EXPECT_EQ(mixed->rewardTransform->childCount(), 2u);
}

// Three items give 310 x 146. Half of that at x = -1.7 reaches -3.25, past the left edge at -3.2,
// so the pivot is 0.1 and the arrow is at -310 x 0.4 = -124. The tip hangs below its point: y is
// (4 - 0.3) x 100 = 370, with the arrow on the upper edge, turned by 180 degrees.
TEST_F(TipsTest, RewardDetailTip) {
    auto* tip = QKRewardDetailTipController::createAndPopup(
        {Item(ItemType::Coin, 5), Item(ItemType::Gem, 2), Item(ItemType::Star, 1)}, P{-1.7f, 4},
        0.3f);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->rootNode->sizeDelta(), (Vector2{310, 146}));
    EXPECT_EQ(tip->rewardTransform->childCount(), 3u);
    EXPECT_FLOAT_EQ(tip->rootNode->pivot.x, 0.1f);
    EXPECT_FLOAT_EQ(tip->rootNode->pivot.y, 1);
    EXPECT_FLOAT_EQ(tip->arrow->transform().position.x, -124);
    EXPECT_FLOAT_EQ(tip->arrow->transform().position.y, 73);
    EXPECT_FLOAT_EQ(tip->arrow->transform().rotation.z, 180);
    EXPECT_NEAR(tip->node().transform().position.y, 370, 1e-3);
    EXPECT_EQ(QKRewardDetailTipController::createAndPopup({}, P{}, 0), nullptr);
}

}  // namespace
}  // namespace tolvaro
