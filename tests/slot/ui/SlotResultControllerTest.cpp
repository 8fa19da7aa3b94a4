/*
 * Follows the banner that announces an attack or a raid through its icon animation, the switch
 * callback and its closing. One test walks the full timeline and the other destroys the banner
 * partway, and in both the callback must run exactly once. The moments checked come from the
 * lengths of the animation phases, so changing a phase means moving them.
 */
#include "slot/ui/SlotResultController.h"

#include <gtest/gtest.h>

#include "core/LocaleManager.h"
#include "data/ResManager.h"
#include "engine/Node.h"
#include "engine/SceneLoader.h"
#include "support/EngineTest.h"
#include "ui/AudioManager.h"
#include "ui/EffectManager.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

class SlotResultControllerTest : public testing::EngineTest {
  protected:
    void TearDown() override {
        // These services are static and would otherwise carry over into the next test.
        EffectManager::services() = {};
        UIManager::DestroySelf();
        ResManager::Release();
        AudioManager::Release();
        LocaleManager::Release();
        EngineTest::TearDown();
    }
    static SlotResultController* Open() {
        return SceneLoader::FindComponent<SlotResultController>();
    }
};

TEST_F(SlotResultControllerTest, TheIconPopsRestsAndShrinksThenTheSwitchRunsAndTheBannerCloses) {
    for (ItemType type : {ItemType::Attack, ItemType::Raid}) {
        SCOPED_TRACE(static_cast<int>(type));
        int switched = 0;
        SlotResultController* banner =
            SlotResultController::createAndPopup(type, [&switched] { ++switched; });
        ASSERT_NE(banner, nullptr);
        EXPECT_EQ(banner->attackIcon->activeSelf(), type == ItemType::Attack);
        EXPECT_EQ(banner->raidIcon->activeSelf(), type == ItemType::Raid);
        EXPECT_FLOAT_EQ(banner->iconNode->transform().scale.x, 0.3f);
        EXPECT_FLOAT_EQ(banner->effectLight->color.a, 0);
        Advance(1.0);
        EXPECT_FLOAT_EQ(banner->effectLight->color.a, 1);
        // After one second the icon has popped and is at rest. The light turns 360 / 120 = 3
        // degrees a second, hence the -3 below.
        EXPECT_NEAR(banner->iconNode->transform().scale.x, 1, 1e-4);
        // One full turn of the light takes two minutes.
        EXPECT_NEAR(banner->effectLight->node().transform().rotation.z, -3, 0.1);
        // 0.35 + 0.1 + 0.1 s of popping, 1 s at rest, 0.2 s of shrinking.
        Advance(0.7);
        // The phases add up to 1.75 s, so the switch has not run at 1.7 s and has run at 1.8 s.
        EXPECT_EQ(switched, 0);
        Advance(0.1);
        EXPECT_EQ(switched, 1);
        EXPECT_NEAR(banner->iconNode->transform().scale.x, 0, 1e-4);
        EXPECT_NEAR(banner->effectLight->color.a, 0, 1e-4);
        Advance(0.6);
        // The banner outlives the switch: it is still there at 2.4 s and gone by 2.6 s.
        EXPECT_NE(Open(), nullptr);
        Advance(0.2);
        EXPECT_EQ(Open(), nullptr);
        EXPECT_EQ(UIManager::Instance().popUpCount(), 0);
        EXPECT_EQ(switched, 1);
    }
}

TEST_F(SlotResultControllerTest, ABannerDestroyedEarlyStillSwitchesOnce) {
    int switched = 0;
    SlotResultController* banner =
        SlotResultController::createAndPopup(ItemType::Raid, [&switched] { ++switched; });
    ASSERT_NE(banner, nullptr);
    Advance(0.5);
    Node::Destroy(banner->node());
    // Longer than a whole normal run, so a callback left on a timer would show up as a second
    // count.
    Advance(3.0);
    EXPECT_EQ(switched, 1);
}

}  // namespace
}  // namespace tolvaro
