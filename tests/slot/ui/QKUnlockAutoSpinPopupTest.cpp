/*
 * Checks that the popup runs its continuation exactly once, whether the player taps OK or the node
 * is destroyed under it. Each test opens the popup with a counting callback, and the fixture
 * releases the shared UI, resource, audio and locale singletons before the engine itself goes
 * down.
 */
#include "slot/ui/QKUnlockAutoSpinPopup.h"

#include <gtest/gtest.h>

#include "core/LocaleManager.h"
#include "data/ResManager.h"
#include "engine/Node.h"
#include "engine/SceneLoader.h"
#include "engine/ui/Input.h"
#include "slot/SlotServices.h"
#include "support/EngineTest.h"
#include "support/HeldAnalytics.h"
#include "ui/AudioManager.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

class QKUnlockAutoSpinPopupTest : public testing::EngineTest {
  protected:
    void TearDown() override {
        UIManager::DestroySelf();
        ResManager::Release();
        AudioManager::Release();
        LocaleManager::Release();
        slotServices() = SlotServices{};
        EngineTest::TearDown();
    }
};

TEST_F(QKUnlockAutoSpinPopupTest, OkClosesLogsAndHandsOnOnce) {
    int handedOn = 0;
    QKUnlockAutoSpinPopup* popup = QKUnlockAutoSpinPopup::CreateAndPopup([&] { ++handedOn; });
    ASSERT_NE(popup, nullptr);
    Advance(0.5);
    // Half a second in, the popup is open and nothing may have been handed on yet.
    EXPECT_EQ(handedOn, 0);
    Node* ok = popup->node().Find("OkButton");
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(Input::Tap(*ok)) << Input::LastMiss();
    Advance(1.0);
    EXPECT_EQ(handedOn, 1);
    EXPECT_EQ(testing::HeldAnalyticsNames(), std::vector<std::string>{"qk_37_autospin"});
    EXPECT_EQ(SceneLoader::FindComponent<QKUnlockAutoSpinPopup>(), nullptr);
    EXPECT_EQ(UIManager::Instance().popUpCount(), 0);
}

TEST_F(QKUnlockAutoSpinPopupTest, DestroyedWithoutClosingStillHandsOn) {
    int handedOn = 0;
    QKUnlockAutoSpinPopup* popup = QKUnlockAutoSpinPopup::CreateAndPopup([&] { ++handedOn; });
    ASSERT_NE(popup, nullptr);
    // No close runs here, so the hand-on has to come from the destruction. One frame passes before
    // the count is read.
    Node::Destroy(popup->node());
    Step(1.0 / 60);
    EXPECT_EQ(handedOn, 1);
}

}  // namespace
}  // namespace tolvaro
