/*
 * Checks the reward cells, their loading progress and two small effects. Cells are created under
 * the UI manager's panel root, then driven by direct calls, taps, events and advancing time. The
 * central rule is that a small cell whose picture is still loading opens no tip, while the big
 * cell has no such wait. The progress arithmetic is tested on its own, without any nodes.
 */
#include "ui/RewardItemController.h"

#include <gtest/gtest.h>

#include "engine/ui/Input.h"
#include "hud/HudTestSupport.h"
#include "ui/CollectRewardEffect.h"
#include "ui/QKRewardTipController.h"
#include "ui/RewardItemBigController.h"
#include "ui/RewardLoadingController.h"

namespace tolvaro {
namespace {

using testing::HudTest;

class RewardItemControllerTest : public HudTest {
  protected:
    // The root has to exist before the lookup, because the result is dereferenced unchecked.
    Node& Parent() {
        UIManager::Instance();  // the UI root the cells hang under
        return *SceneLoader::FindNode("UIRoot/PanelRoot");
    }
};

TEST(LoadingProgressTest, CreepsAndNeverShowsAHundred) {
    struct Case {
        double seconds;
        float progress;
    } cases[] = {{6.25, 0.5f}, {13.75, 0.8f}, {18.75, 0.9f}, {18.75 + 10, 0.98f}};
    // The bar slows down as it goes: between these samples it averages 0.08, 0.04, 0.02 and 0.008
    // per second. So 6.25 seconds give 6.25 * 0.08 = 0.5, and ten seconds after 0.9 it has reached
    // just 0.98.
    for (const auto& c : cases) {
        LoadingProgress bar;
        // 0.0625 is a power of two, so t adds up without rounding error; the margin guards against
        // an extra step.
        for (double t = 0; t < c.seconds - 1e-9; t += 0.0625)
            bar.Advance(0.0625);
        EXPECT_NEAR(bar._currProgress, c.progress, 5e-3) << c.seconds;
    }
    LoadingProgress done;
    done._currProgress = 0.999f;
    EXPECT_EQ(done.LabelText(), "99%");
    // The fill follows the rounded-down percentage, 0.99 and not 0.999.
    EXPECT_FLOAT_EQ(done.Fill(), 0.99f);
    done._currProgress = 0.5f;
    EXPECT_EQ(done.LabelText(), "50%");
}

TEST_F(RewardItemControllerTest, AShieldCellNeverLoads) {
    auto* cell = RewardItemController::createRewardItem(Parent(), Item(ItemType::Shield, 3));
    ASSERT_NE(cell, nullptr);
    // A shield ignores the request, so its loading node stays hidden.
    cell->setShowLoading();
    EXPECT_FALSE(cell->isLoading());
    EXPECT_FALSE(cell->loadingNode->activeSelf());
    EXPECT_FALSE(cell->buttonNode->activeSelf()) << "plain items open no tip";
    EXPECT_EQ(cell->getItemType(), ItemType::Shield);
}

TEST_F(RewardItemControllerTest, ABoxWaitsForItsPictureBeforeItsTipOpens) {
    auto* cell = RewardItemController::createRewardItem(Parent(), Item(ItemType::Box, 1, 9999));
    ASSERT_NE(cell, nullptr);
    cell->setShowLoading();
    ASSERT_TRUE(cell->isLoading());
    EXPECT_TRUE(cell->loadingNode->activeSelf());
    EXPECT_FALSE(cell->rewardImage->node().activeSelf());
    Advance(6.3);
    EXPECT_EQ(cell->progressLabel->text, "50%");

    // Called directly, so that the loading check itself is tested and not whether the button can
    // be tapped.
    cell->onClickInfo();
    EXPECT_FALSE(UIManager::Instance().ExistsUI<QKRewardTipController>())
        << "no tip while the picture loads";
    // The download event, raised by hand, is what ends loading: it hides the progress, shows the
    // picture and lets the next tap open the tip.
    EventManager::Instance().TriggerEvent(EventManager::Keys::MultiTiersPackDownloadOver);
    EXPECT_FALSE(cell->isLoading());
    EXPECT_FALSE(cell->loadingNode->activeSelf());
    EXPECT_TRUE(cell->rewardImage->node().activeSelf());
    EXPECT_TRUE(Input::Tap(*cell->buttonNode)) << Input::LastMiss();
    EXPECT_TRUE(UIManager::Instance().ExistsUI<QKRewardTipController>());
}

TEST_F(RewardItemControllerTest, BoxContentCellsShowTheCallersTextAndCanBeTranslucent) {
    auto* cell = RewardItemController::createRewardBoxItem(Parent(), ItemType::Coin, "1~5K");
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->rewardBoxLabel->text, "1~5K");
    EXPECT_TRUE(cell->rewardBoxLabel->node().activeSelf());
    EXPECT_FALSE(cell->rewardLabel->node().activeSelf());
    auto* box = dynamic_cast<RewardBoxItemController*>(cell);
    ASSERT_NE(box, nullptr);
    Text& label = *cell->rewardBoxLabel;
    ASSERT_TRUE(label.outline() && label.shadow());
    // Translucent sets picture and text to 150/255, about 0.59, drops the outline and thins the
    // shadow to 50/255. Turning it off has to restore these values, the shadow to 128/255.
    box->setTranslucent(true);
    EXPECT_NEAR(cell->rewardImage->color.a, 150.0f / 255, 1e-4);
    EXPECT_NEAR(label.color.a, 150.0f / 255, 1e-4);
    EXPECT_FALSE(label.outline()->enabled());
    EXPECT_NEAR(label.shadow()->effectColor.a, 50.0f / 255, 1e-4);
    box->setTranslucent(false);
    EXPECT_FLOAT_EQ(cell->rewardImage->color.a, 1);
    EXPECT_FLOAT_EQ(label.color.a, 1);
    EXPECT_TRUE(label.outline()->enabled());
    EXPECT_NEAR(label.shadow()->effectColor.a, 128.0f / 255, 1e-4);
}

// Both cells show a count where the item has one to tell, and no empty label for a thing whose
// picture says it all.
TEST_F(RewardItemControllerTest, TheCountLabelShowsOnlyACount) {
    // The label is hidden and its text empty for a box or chest, even though their count is 1;
    // coins and spins are written with thousands separators.
    struct Case {
        Item item;
        const char* count;  // "" hidden
    } cases[] = {{Item(ItemType::Coin, 5000), "5,000"},
                 {Item(ItemType::Spins, 1200), "1,200"},
                 {Item(ItemType::Box, 1, 9999), ""},
                 {Item(ItemType::GoldenChest, 1), ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(ItemTypeName(c.item.itemType));
        auto* small = RewardItemController::createRewardItem(Parent(), c.item);
        auto* big = RewardItemBigController::createRewardItem(Parent(), c.item);
        ASSERT_TRUE(small && big);
        for (Text* label : {small->rewardLabel.Get(), big->rewardLabel.Get()}) {
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->node().activeSelf(), *c.count != '\0');
            EXPECT_EQ(label->text, c.count);
        }
    }
}

TEST_F(RewardItemControllerTest, TheBigCellOpensItsTipAtOnceAndTurnsItsLight) {
    auto* cell = RewardItemBigController::createRewardItem(Parent(), Item(ItemType::Box, 1, 9999));
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(Input::Tap(*cell->buttonNode)) << Input::LastMiss();
    EXPECT_TRUE(UIManager::Instance().ExistsUI<QKRewardTipController>())
        << "no loading check on the big cell";
    cell->showEffectLightAnim();
    Node& light = cell->effectLight->node();
    // The light turns by -3 degrees a second: 30 seconds give -90, and 130 in all give -390.
    Advance(30);
    EXPECT_NEAR(light.transform().rotation.z, -90, 0.5);
    Advance(100);
    EXPECT_NEAR(light.transform().rotation.z, -390, 0.5) << "the angle runs past a full turn";
    Node::Destroy(cell->node());
    Frame();
    // Destroying the cell must take the light's tween with it, so none is left to kill.
    EXPECT_EQ(Tween::Kill(&light), 0);
}

TEST_F(RewardItemControllerTest, StandAloneLoadingBar) {
    auto* bar = RewardLoadingController::createRewardLoading(Parent());
    ASSERT_NE(bar, nullptr);
    bar->startLoading();
    Advance(1);
    EXPECT_EQ(bar->progressLabel->text, "8%");
    // The handle turns false once the node is destroyed, whereas bar itself must not be used after
    // stopLoading.
    Handle<Node> node(&bar->node());
    bar->stopLoading();
    Frame();
    EXPECT_FALSE(node) << "a stopped bar is gone";
}

TEST_F(RewardItemControllerTest, PulseRingGrowsFadesAndHides) {
    Node& root = Node::Create("Pulse");
    Image& solid = Node::Create("solidAperture", &root).AddComponent<Image>();
    Image& hollow = Node::Create("hollowAperture", &root).AddComponent<Image>();
    auto& pulse = root.AddComponent<CollectRewardEffect>();
    Frame();
    EXPECT_FALSE(solid.node().activeSelf());
    pulse.startPulse();
    EXPECT_TRUE(hollow.node().activeSelf());
    EXPECT_FLOAT_EQ(hollow.node().transform().scale.x, 0.5f);
    // The readings fall at 0.21 and 0.52 seconds: the solid ring has grown to 2.5 by the first,
    // the hollow one to 3.5 by the second, when both are hidden.
    Advance(0.21);
    EXPECT_NEAR(solid.node().transform().scale.x, 2.5f, 1e-3);
    Advance(0.31);
    EXPECT_NEAR(hollow.node().transform().scale.x, 3.5f, 1e-3);
    EXPECT_FALSE(solid.node().activeSelf());
    EXPECT_FALSE(hollow.node().activeSelf());
    EXPECT_NEAR(solid.color.a, 0, 1e-3);
}

}  // namespace
}  // namespace tolvaro
