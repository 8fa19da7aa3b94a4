/*
 * Checks that the guide circle over the album's recycle entrance goes away with the album and that
 * the album ends no guide but its own. The fixture's setup puts the switch and the tutorial in
 * place before a test opens the album, as a panel or as a popup. A plain game button stands in for
 * the rest of the screen: while the circle is up it gets no tap, and once the album is gone it
 * must.
 */
#include <gtest/gtest.h>

#include "cards/CardPanelController.h"
#include "cards/QKCardForChestBuyController.h"
#include "cards/QKCardGroupController.h"
#include "cards/QKCardPackPopupController.h"
#include "cards/RecycleGuideFixture.h"
#include "core/LocalStorage.h"
#include "engine/SceneLoader.h"
#include "engine/ui/Input.h"
#include "engine/ui/Widgets.h"
#include "support/TestIsolation.h"
#include "ui/GuideMask.h"
#include "ui/GuideUtil.h"
#include "ui/UIGuider.h"

namespace tolvaro {
namespace {

// The album's recycle guide goes with the album: a circle left over a screen that is gone would
// take every later touch.
class RecycleGuideCloseTest : public testing::RecycleGuideFixture {
  protected:
    void SetUp() override {
        RecycleGuideFixture::SetUp();
        WriteSwitch(true);
        Tutorial(true);
    }
    void TearDown() override {
        // The handle is empty when the test has already destroyed the button, so this clears up
        // after a test that stopped early.
        if (Node* game = _game.Get())
            Node::Destroy(*game);
        RecycleGuideFixture::TearDown();
    }
    // A button of the game away from the album's entrance; counts the taps that reach it.
    Button& GameButton() {
        Node& node = Node::Create("GameButton");
        _game = &node;
        node.transform().position = {-300, -300, 0};
        node.transform().size = {40, 40};
        node.AddComponent<Image>();
        Button& button = node.AddComponent<Button>();
        // The listener holds a pointer to the fixture, which is valid because TearDown destroys
        // the button before the fixture goes.
        button.onClick.AddListener([this] { ++_gameTaps; });
        return button;
    }
    Handle<Node> _game;
    int _gameTaps = 0;
};

TEST_F(RecycleGuideCloseTest, ClosingTheAlbumWithTheGuideUpTakesTheCircleAway) {
    enum class Leave { PanelLeft, PanelDestroyed, PopupClosed, PopupDestroyed };
    struct Case {
        const char* name;
        Leave leave;
    };
    const Case cases[] = {
        {"the player leaves the album panel", Leave::PanelLeft},
        {"the album panel is destroyed", Leave::PanelDestroyed},
        {"the album popup closes", Leave::PopupClosed},
        {"the album popup is destroyed", Leave::PopupDestroyed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Exactly one of panel and album is set below: the first two cases enter the panel, the
        // last two open the popup. The switch relies on this when it uses one of them.
        const bool popup = c.leave == Leave::PopupClosed || c.leave == Leave::PopupDestroyed;
        CardPanelController* panel = popup ? nullptr : EnterPanel();
        QKCardPackPopupController* album =
            popup ? QKCardPackPopupController::createAndPopup() : nullptr;
        ASSERT_TRUE(panel != nullptr || album != nullptr);
        Button& game = GameButton();
        ASSERT_NE(Circle(), nullptr);
        EXPECT_FALSE(Input::Tap(game.node())) << "the guide holds the screen while it is up";

        switch (c.leave) {
            case Leave::PanelLeft:
                panel->onLeave(PanelEnum::Slot);
                break;
            case Leave::PanelDestroyed:
                Node::Destroy(*_panels);
                break;
            case Leave::PopupClosed:
                album->Close();
                break;
            case Leave::PopupDestroyed:
                album->DestroySelf();
                break;
        }
        // The first second lets the album go and an invitation appear; the second one, after the
        // close, lets the invitation go, so that it cannot take the tap meant for the game button.
        Advance(1);
        // Leaving the album may invite the player to a group: a popup of its own, closed here.
        UIManager::Instance().CloseUI<QKCardGroupController>();
        Advance(1);

        EXPECT_EQ(Circle(), nullptr);
        EXPECT_TRUE(Input::Tap(game.node())) << Input::LastMiss();
        // One tap in total: the one tried under the guide did not reach the button.
        EXPECT_EQ(_gameTaps, 1);
        EXPECT_TRUE(GuideUtil::IsGuideFinished(GuideStep::CardForChestEntrance))
            << "the player saw the guide: it does not come back";
        EXPECT_FALSE(UIManager::Instance().ExistsUI<QKCardForChestBuyController>());

        // Puts things back for the next case. The stored mark matters most: with the guide still
        // marked as finished it would not come up again, and the check for the circle would fail.
        _gameTaps = 0;
        Node::Destroy(*_game);
        if (Node* panels = _panels.Get())
            Node::Destroy(*panels);
        Step(0);
        LocalStorage::SetBool(GuideKey(GuideStep::CardForChestEntrance), false,
                              LocalStorage::Scope::Player);
    }
}

// The tap goes to the entrance's position on the screen, where the circle lets it through, and
// opens the chest list. Closing the album afterwards must leave both that list and the newer
// circle alone, and must not run the newer guide's callback.
TEST_F(RecycleGuideCloseTest, AGuideFollowedOrPutUpSinceStaysWhenTheAlbumCloses) {
    QKCardPackPopupController* album = QKCardPackPopupController::createAndPopup();
    ASSERT_NE(album, nullptr);
    GuideMaskBase* circle = Circle();
    ASSERT_NE(circle, nullptr);
    const Vector3 at = WorldPosition(*album->cardForChestNode);
    ASSERT_TRUE(Input::TapAt({at.x, at.y})) << Input::LastMiss();
    ASSERT_TRUE(UIManager::Instance().ExistsUI<QKCardForChestBuyController>());
    // Another feature's guide, shown after the album's was followed, is not the album's to end.
    int otherTaps = 0;
    UIGuider::Instance().GuideCircle(Vector2{0, 0}, 1, 1, [&otherTaps] { ++otherTaps; });
    album->Close();
    Advance(1);
    EXPECT_NE(Circle(), nullptr);
    EXPECT_TRUE(UIManager::Instance().ExistsUI<QKCardForChestBuyController>());
    EXPECT_EQ(otherTaps, 0);
}

}  // namespace
}  // namespace tolvaro
