/*
 * Drives the HUD of a live player scene with simulated touches, events and direct calls, then
 * reads the result from scene nodes, the profile and the shared managers. Many checks depend on
 * time: a test starts a movement, advances the engine's clock to a point during or after it, and
 * looks at positions and flags there, so the lengths given to Advance are part of what is tested.
 * The later tests follow shields from the profile through their flight to sounds and spins, and
 * place event and offer icons from fake activities and parsed products. Tests that loop over cases
 * reuse one HUD, so each case has to leave it at rest or set its own starting state.
 */
#include "hud/TopUIController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "core/LogicSceneStack.h"
#include "core/TimeUtil.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Input.h"
#include "hud/HudFeatures.h"
#include "hud/HudTestSupport.h"
#include "store/OfferTestSupport.h"
#include "store/StoreManager.h"
#include "store/ads/VideoEntranceController.h"
#include "support/TestIsolation.h"
#include "ui/EffectManager.h"
#include "ui/GuideUtil.h"
#include "ui/UIGuider.h"

namespace tolvaro {
namespace {

using testing::HudTest;

class TopUIControllerTest : public HudTest {
  protected:
    // Whether each video entrance is wanted (shown, or waiting for a video), by its node's name.
    static std::map<std::string, bool> WantedEntrances(const TopUIController& hud) {
        // An entrance that does not exist gets no entry, so comparing the whole map checks both
        // that the entrances are there and which of them is wanted.
        std::map<std::string, bool> wanted;
        for (Node* node : {hud.videoSpinController.Get(), hud.videoCoinController.Get()}) {
            const auto* entrance = node ? node->GetComponent<VideoEntranceController>() : nullptr;
            if (entrance)
                wanted[node->name()] = entrance->showStatus != VideoEntranceController::NotWanted;
        }
        return wanted;
    }
    // A finger that goes down at `from`, passes every point of `path` (offsets from `from`), one
    // frame each, and lifts; `moves` gets the slot panel's offset in every frame the panels
    // followed the finger.
    void Drag(Vector2 from, const std::vector<Vector2>& path) {
        // The press gets a frame of its own so that the HUD sees where the touch began before it
        // moves. The release gets one too, but no offset is noted after it, so `moves` holds
        // nothing of the slide that follows the lift.
        Pointer::Press(from);
        Frame();
        for (Vector2 d : path) {
            Pointer::MoveTo({from.x + d.x, from.y + d.y});
            Frame();
            NoteMove();
        }
        Pointer::Release();
        Frame();
    }
    // Notes an offset only while the HUD says a swipe is under way, so an empty `moves` means that
    // the panels did not follow. PanelOffset subtracts the resting place for the panel on show,
    // which makes the slot's offset usable whichever panel is selected.
    void NoteMove() {
        auto* hud = dynamic_cast<TopUIController*>(UIManager::Instance().topUIController.Get());
        if (hud && hud->isTouchMoved())
            moves.push_back(PanelOffset(2));
    }
    // The 0.6 s outlast the movement of the bar and the panels. Asking for the panel already
    // selected passes as well. A failed assertion leaves this helper but not the test that called
    // it.
    void SelectPanel(TopUIController& hud, int panel) {
        hud.onClickBottomButton(panel);
        Advance(0.6);
        ASSERT_EQ(hud.bottomIndex(), panel);
    }
    static float X(const char* child) { return At(child)->transform().position.x; }

    std::vector<float> moves;
};

// An empty spot of the screen, over no widget.
constexpr Vector2 kMiddle{540, 1100};

// On the 1080 px screen 2% is 21.6 px and 10% is 108 px. A drag of exactly 108 px therefore slides
// back while 120 px changes the panel, and 20 px is still no swipe.
TEST_F(TopUIControllerTest, SwipeThresholdsAndDirections) {
    struct Case {
        const char* what;
        int panel;
        // The first point decides the direction and the second shows that the decision holds.
        // {-20, -14} is 24.4 px long, past the 21.6 px threshold, at 35 degrees: too steep for the
        // card list, and the nearly level {-200, -14} after it does not start a swipe any more.
        // {-20, -9.3} is 22.1 px long, just enough to be judged at 25 degrees.
        std::vector<Vector2> path;
        bool swipes;  // the panels followed the finger
        int after;
    } cases[] = {
        {"left by 10% of the width slides back", 2, {{-30, 0}, {-108, 0}}, true, 2},
        {"left beyond 10% goes right", 2, {{-30, 0}, {-120, 0}}, true, 3},
        {"right beyond 10% goes left", 2, {{30, 0}, {120, 0}}, true, 1},
        {"a move under 2% is no swipe", 2, {{-10, 0}, {-20, 0}}, false, 2},
        {"45 degrees on the slot never starts", 2, {{-20, -20}, {-200, -20}}, false, 2},
        {"35 degrees on the island starts", 3, {{-20, -14}, {-200, -14}}, true, 4},
        {"35 degrees on the card list never starts", 1, {{-20, -14}, {-200, -14}}, false, 1},
        {"25 degrees on the card list starts", 1, {{-20, -9.3f}, {-200, -9}}, true, 2},
        {"steep the other way on the slot", 2, {{20, 20}, {200, 20}}, false, 2},
        {"past the first panel slides back", 0, {{30, 0}, {300, 0}}, true, 0},
        {"past the last panel slides back", 4, {{-30, 0}, {-300, 0}}, true, 4},
    };
    TopUIController& hud = OpenHud();
    for (const auto& c : cases) {
        SelectPanel(hud, c.panel);
        moves.clear();
        Drag(kMiddle, c.path);
        EXPECT_EQ(!moves.empty(), c.swipes) << c.what;
        EXPECT_EQ(hud.bottomIndex(), c.after) << c.what;
        // The flag has to drop on release whether the panel changed, slid back or never moved, or
        // the next touch would look like a running swipe.
        EXPECT_FALSE(hud.isTouchMoved()) << c.what;
        Advance(0.6);
    }
}

// A finger moves the panels by nearly its own distance, and by much less where no panel lies
// beyond: pulling right on panel 0 or left on panel 4 uses 0.3 instead of 0.95.
TEST_F(TopUIControllerTest, PanelsFollowTheFingerAtTheirRatio) {
    TopUIController& hud = OpenHud();
    // Turns screen pixels into UI units, 640 across the 1080 px. A drag of 100 px is 59.3 units,
    // so the panels move 56.3 units at the ratio 0.95 and 17.8 at 0.3.
    const float scale = 640.0f / 1080.0f;
    struct Case {
        int panel;
        float dx;
        float ratio;
    } cases[] = {{2, -100, 0.95f}, {2, 100, 0.95f}, {0, 100, 0.3f},
                 {0, -100, 0.95f}, {4, -100, 0.3f}, {4, 100, 0.95f}};
    for (const auto& c : cases) {
        SelectPanel(hud, c.panel);
        moves.clear();
        Pointer::Press(kMiddle);
        Frame();
        Pointer::MoveTo({kMiddle.x + c.dx, kMiddle.y});
        Frame();
        NoteMove();
        EXPECT_TRUE(hud.isTouchMoved());
        // At panel 2 the panels 1, 2 and 3 are shown; at panel 0 it is 0 and 1, and at panel 4 it
        // is 3 and 4. The rest stay hidden during the drag.
        for (int i = 0; i < TopUIController::kPanelCount; ++i)
            EXPECT_EQ(PanelShown(i), std::abs(i - c.panel) <= 1)
                << "the neighbours show while the finger drags: " << c.panel << " " << i;
        ASSERT_FALSE(moves.empty());
        EXPECT_NEAR(moves.back(), c.dx * scale * c.ratio, 1e-3) << c.panel << " " << c.dx;
        EXPECT_FLOAT_EQ(hud.getScreenMoveScale(), c.ratio);
        // The 100 px are short of the 108 px needed to change the panel, so the release slides
        // everything back to rest.
        Pointer::Release();
        Frame();
        Advance(0.6);
    }
}

TEST_F(TopUIControllerTest, SwipeHintAllowsOnlyTheWayToTheLeftPanel) {
    BeNewbie();
    TopUIController& hud = OpenHud(3);
    moves.clear();
    Drag(kMiddle, {{-30, 0}, {-200, 0}});
    // Being refused here differs from the pull during the hint further down: here the panels do
    // not follow at all and nothing is noted, while there the swipe runs but its offset is held at
    // 0.
    EXPECT_TRUE(moves.empty()) << "newbies cannot swipe before the hint";

    hud.GuideToSlot();
    GuideDialogController* dialog = UIGuider::Instance().GetOrCreateDialogGuide();
    ASSERT_NE(dialog, nullptr);
    // The hint starts once the player dismisses the dialog by tapping its mask, not when
    // GuideToSlot is called.
    ASSERT_TRUE(Input::Tap(dialog->mask->node())) << Input::LastMiss();
    EXPECT_TRUE(hud.guideSwipeLeftFlag);
    EXPECT_TRUE(At("GuideSwipeLeft")->activeSelf());
    Drag(kMiddle, {{-30, 0}, {-200, 0}});
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.back(), 0) << "a leftward pull leaves the panels in place";
    // The pull of 200 px is far beyond the 108 px that would normally bring panel 4, so the
    // selection staying at 3 is the hint's doing.
    EXPECT_EQ(hud.bottomIndex(), 3);
    Advance(0.6);
    hud.onClickShop();
    EXPECT_EQ(hud.bottomIndex(), 3) << "the store button does nothing meanwhile";

    Drag(kMiddle, {{30, 0}, {200, 0}});
    EXPECT_EQ(hud.bottomIndex(), 2);
    // The swipe has already brought the slot panel; this call ends the hint itself, lowering its
    // flag and hiding its node.
    hud.guideToSlotOver();
    EXPECT_FALSE(hud.guideSwipeLeftFlag);
    EXPECT_FALSE(At("GuideSwipeLeft")->activeSelf());
}

// Each case puts one obstacle in the way and repeats a drag that would otherwise select the
// island. Neither the panels nor the selection may react.
TEST_F(TopUIControllerTest, NoSwipeWhileSomethingHoldsTheScreen) {
    TopUIController& hud = OpenHud();
    struct Case {
        const char* what;
        std::function<void()> set;
    } cases[] = {
        {"tutorial step", [&] { hud.guideFlag = true; }},
        {"slot busy", [&] { Slot().setClickEnabled(false); }},
        {"scene hidden", [&] { scene->OnLeave(); }},
        {"input blocked", [] { UIManager::Instance().ForbidInteract(true); }},
    };
    for (const auto& c : cases) {
        c.set();
        moves.clear();
        Drag(kMiddle, {{-30, 0}, {-200, 0}});
        EXPECT_TRUE(moves.empty()) << c.what;
        EXPECT_EQ(hud.bottomIndex(), 2) << c.what;
        // All four obstacles are lifted after every case, whichever was set, so that the next case
        // is refused for its own reason. The scene is entered again only if it was left, because a
        // second enter on a shown scene would run its entry twice.
        hud.guideFlag = false;
        Slot().setClickEnabled(true);
        if (!scene->playerSceneOnDisplay())
            scene->OnEnter(nullptr);
        UIManager::Instance().ForbidInteract(false);
    }
    // The same drag now succeeds, which shows that the refusals came from the obstacles and not
    // from the path of the finger.
    Drag(kMiddle, {{-30, 0}, {-200, 0}});
    EXPECT_EQ(hud.bottomIndex(), 3);
}

// A panel's leave runs as soon as the button is clicked, its successor's enter only when the slide
// has arrived. The stack of logic scenes shows the slot's side of this and the holder for flying
// spins the island's.
TEST_F(TopUIControllerTest, TheBarSlidesThePanelsAndTellsThemTheyLeaveAndEnter) {
    TopUIController& hud = OpenHud();
    const float width = PlayerScene::ScreenWidth();
    // Two places above the slot's: the slot's leave pops one, its enter pushes the slot's own.
    LogicSceneStack& places = LogicSceneStack::Instance();
    places.pushLogicScene(LogicScene::shop);
    places.pushLogicScene(LogicScene::merge);
    Node& slot = Slot().node();
    Node& island = scene->getPlayerIslandManager()->node();
    for (int i = 0; i < TopUIController::kPanelCount; ++i) {
        EXPECT_NEAR(PanelOffset(i), 0, 1e-3) << i;
        EXPECT_EQ(PanelShown(i), i == 2) << i;
    }
    // Node positions count 100 UI units as one, so the island, the slot's right neighbour, rests
    // at one screen width divided by 100.
    EXPECT_NEAR(island.transform().position.x, width / 100, 1e-4);

    hud.onClickBottomButton(3);
    // The leave takes "merge" off the stack at once, before any time has passed, and uncovers
    // "shop".
    EXPECT_EQ(places.getLogicScene(), "shop") << "the slot's leave";
    Advance(0.25);
    EXPECT_LT(slot.transform().position.x, 0) << "the slot slides out";
    EXPECT_GT(island.transform().position.x, 0) << "the island slides in";
    EXPECT_TRUE(PanelShown(2) && PanelShown(3)) << "both show while they slide";
    // At 0.25 s the slide is still running. An enter that came too early would already have set
    // the holder.
    EXPECT_FALSE(EffectManager::Instance().customSpinHolder) << "not entered before it arrives";
    Advance(0.4);
    EXPECT_NEAR(slot.transform().position.x, -width / 100, 1e-4);
    EXPECT_NEAR(island.transform().position.x, 0, 1e-4);
    EXPECT_FALSE(PanelShown(2));
    EXPECT_TRUE(PanelShown(3));
    EXPECT_EQ(EffectManager::Instance().customSpinHolder.Get(), hud.menuBtnObj.Get())
        << "the island panel's enter aims flying spins at the menu button";

    // A swipe that ends where it began slides the panels back and enters nothing.
    Drag(kMiddle, {{30, 0}, {80, 0}});
    // The drag ended at 80 px, enough to start a swipe but short of 108 px, so the panels return
    // and the stack must stay as it was.
    Advance(0.6);
    EXPECT_EQ(hud.bottomIndex(), 3);
    EXPECT_NEAR(PanelOffset(3), 0, 1e-3);
    EXPECT_EQ(places.getLogicScene(), "shop") << "no leave or enter more";

    hud.onClickBottomSlot();
    Advance(0.6);
    // Entering the slot pushes its own place on top of "shop", and the panels end up mirrored to
    // where the island's turn left them.
    EXPECT_EQ(places.getLogicScene(), "spin") << "the slot's enter";
    EXPECT_NEAR(slot.transform().position.x, 0, 1e-4);
    EXPECT_NEAR(island.transform().position.x, width / 100, 1e-4);
    EXPECT_FALSE(EffectManager::Instance().customSpinHolder) << "the island's leave clears it";
    EXPECT_TRUE(PanelShown(2));
    EXPECT_FALSE(PanelShown(3));
}

TEST_F(TopUIControllerTest, TheAlbumsStoreButtonBringsTheShopPanel) {
    TopUIController& hud = OpenHud();
    ASSERT_NE(hud::ShopPanel(), nullptr);
    // The event is raised directly, without the album being open, so what is checked is that the
    // HUD listens for it and selects panel 0.
    EventManager::Instance().TriggerEvent(EventManager::Keys::ShowShopChests);
    Advance(0.6);
    EXPECT_EQ(hud.bottomIndex(), 0);
    EXPECT_TRUE(PanelShown(0));
    EXPECT_FALSE(PanelShown(2));
}

TEST_F(TopUIControllerTest, ATouchThatBecomesASwipeDoesNotClickItsButton) {
    TopUIController& hud = OpenHud();
    const Vector2 shop = PixelOf(*At("Bar/ShopButton"));
    // A plain tap on the button clicks it.
    Pointer::Press(shop);
    Frame();
    Pointer::Release();
    Frame();
    // The selection changes in the frame of the release; the 0.6 s after it are for the slide.
    EXPECT_EQ(hud.bottomIndex(), 0);
    Advance(0.6);
    SelectPanel(hud, 2);

    // The same touch moved 60 px (a swipe start, no panel change) does not.
    Drag(PixelOf(*At("Bar/ShopButton")), {{30, 0}, {60, 0}});
    // The 60 px pass the 21.6 px that start a swipe and stay under the 108 px that change a panel,
    // so either a click or a panel change would show up as another index.
    EXPECT_EQ(hud.bottomIndex(), 2);
    EXPECT_TRUE(At("Bar/ShopButton")->GetComponent<Button>()->interactable)
        << "the button takes clicks again after the swipe";
}

// The 640 units of the bar are split into six shares of 106.667. The selected button takes two of
// them and the other four one each. With the slot selected, the first button spans -320 to
// -213.333 and so has its centre at -266.667. A split stands at the right edge of its button,
// which puts the last one at 320, and the highlight is centred on the selected button.
TEST_F(TopUIControllerTest, BottomBarLayout) {
    struct Case {
        int selected;
        float holders[5];
        float splits[5];
        float highlight;
    } cases[] = {
        {2,
         {-266.667f, -160, 0, 160, 266.667f},
         {-213.333f, -106.667f, 106.667f, 213.333f, 320},
         0},
        {0,
         {-213.333f, -53.333f, 53.333f, 160, 266.667f},
         {-106.667f, 0, 106.667f, 213.333f, 320},
         -213.333f},
        {4,
         {-266.667f, -160, -53.333f, 53.333f, 213.333f},
         {-213.333f, -106.667f, 0, 106.667f, 320},
         213.333f},
    };
    const char* buttons[] = {"ShopButton", "CardButton", "SlotButton", "BuildButton", "RankButton"};
    TopUIController& hud = OpenHud();
    for (const auto& c : cases) {
        // The first case is the panel the HUD opened on, so being selected already counts as well
        // as a successful tap.
        ASSERT_TRUE(Input::Tap(HudPath(std::string("Bar/") + buttons[c.selected])) ||
                    hud.bottomIndex() == c.selected)
            << Input::LastMiss();
        Advance(0.6);
        ASSERT_EQ(hud.bottomIndex(), c.selected);
        for (int i = 0; i < 5; ++i) {
            const std::string button = std::string("Bar/") + buttons[i];
            EXPECT_NEAR(X(button.c_str()), c.holders[i], 1e-2) << c.selected << " " << i;
            EXPECT_NEAR(X(("Bar/Split" + std::to_string(i)).c_str()), c.splits[i], 1e-2);
            // Selection shows in four ways at once: double width, an icon at full size instead of
            // 0.8, the icon raised by 45 units, and a visible label.
            const bool selected = i == c.selected;
            EXPECT_NEAR(At(button)->transform().size.x, selected ? 213.333f : 106.667f, 1e-2);
            EXPECT_NEAR(At(button + "/Icon")->transform().scale.x, selected ? 1.0f : 0.8f, 1e-4);
            EXPECT_EQ(At(button + "/Icon")->transform().position.y, selected ? 45 : 0);
            EXPECT_EQ(At(button + "/Label")->activeSelf(), selected);
        }
        EXPECT_NEAR(X("Bar/Select"), c.highlight, 1e-2);
    }
}

TEST_F(TopUIControllerTest, TapsOnTheBarWhileItMovesOrOnTheSelectedButtonChangeNothing) {
    TopUIController& hud = OpenHud();
    EXPECT_TRUE(Input::Tap(HudPath("Bar/SlotButton")));
    // The tap does reach the button, as the check before this one shows; it is the handler that
    // starts no animation for the panel already selected.
    EXPECT_FALSE(hud.bottomAnimFlag()) << "the selected button does nothing";
    EXPECT_TRUE(Input::Tap(HudPath("Bar/BuildButton")));
    EXPECT_EQ(hud.bottomIndex(), 3);
    // The index changes at the click while the highlight is still on its way, so the index alone
    // does not tell whether the bar is ready for another tap. This flag does.
    EXPECT_TRUE(hud.bottomAnimFlag());
    Advance(0.25);
    EXPECT_TRUE(Input::Tap(HudPath("Bar/RankButton")));
    EXPECT_EQ(hud.bottomIndex(), 3) << "no new selection while the highlight moves";
    // Together with the 0.25 s before, this makes 0.55 s, by which time the highlight has arrived
    // and the same tap on the rank button is accepted.
    Advance(0.3);
    EXPECT_FALSE(hud.bottomAnimFlag());
    EXPECT_NEAR(X("Bar/Select"), 106.667f, 1e-2);
    EXPECT_TRUE(Input::Tap(HudPath("Bar/RankButton")));
    EXPECT_EQ(hud.bottomIndex(), 4);
}

TEST_F(TopUIControllerTest, InitKeepsOrSetsTheSelection) {
    TopUIController& hud = OpenHud();
    // Counted once the HUD is open, so that listeners added by a repeated Init would show as a
    // difference.
    const size_t listeners =
        EventManager::Instance().ListenerCount(EventManager::Keys::ItemChanged);
    SelectPanel(hud, 1);
    // Init(0) does not choose the shop panel: it keeps the current selection. Init(3) does select,
    // and sets the last index along with the current one, so nothing is left to animate.
    hud.Init(0);
    EXPECT_EQ(hud.bottomIndex(), 1);
    hud.Init(3);
    EXPECT_EQ(hud.bottomIndex(), 3);
    EXPECT_EQ(hud.lastBottomIndex(), 3);
    EXPECT_FALSE(hud.bottomAnimFlag()) << "set without animation";
    EXPECT_NEAR(X("Bar/Select"), 106.667f, 1e-2);
    EXPECT_EQ(EventManager::Instance().ListenerCount(EventManager::Keys::ItemChanged), listeners)
        << "listeners are registered once";
    // The HUD is permanent: closing and reopening keeps the instance and its selection.
    hud.Close();
    // Gives a close that takes effect later the time to do so before the panel is opened again.
    Advance(0.1);
    EXPECT_EQ(UIManager::Instance().OpenPanel<TopUIController>(), &hud);
    EXPECT_EQ(hud.bottomIndex(), 3);
}

TEST_F(TopUIControllerTest, EdgeGroupsHideOnListPanelsAndSlideBack) {
    // The video entrances are wanted by the panel on show; they show once a video is ready.
    TopUIController& hud = OpenHud();
    // The resting places are read while the groups are shown, as the later positions are measured
    // from them. The right group rests at 0, so its hidden place is simply 150.
    const float top = At("Top")->transform().position.y;
    const float left = X("LeftGroup");
    SelectPanel(hud, 0);
    EXPECT_NEAR(At("Top")->transform().position.y, top + 150, 1e-3);
    EXPECT_NEAR(X("LeftGroup"), left - 150, 1e-3);
    EXPECT_NEAR(X("RightGroup"), 150, 1e-3);
    SelectPanel(hud, 3);
    EXPECT_NEAR(At("Top")->transform().position.y, top, 1e-3);
    // The island panel wants the coin video and the slot panel the spin video. Both entrances
    // exist in either case; their status is what changes.
    EXPECT_EQ(WantedEntrances(hud),
              (std::map<std::string, bool>{{"VideoCoin", true}, {"VideoSpin", false}}));
    SelectPanel(hud, 2);
    EXPECT_EQ(WantedEntrances(hud),
              (std::map<std::string, bool>{{"VideoCoin", false}, {"VideoSpin", true}}));
    EXPECT_NEAR(X("SlotGroup/LeftBottomGroup"), 0, 1e-3) << "back home after the bounce";

    hud.showEdgeNode(Hud::Edges::Hidden, Hud::Motion::Animated);
    Advance(0.3);
    // The bar hides 200 units below its resting place of -520. The animated move needs the 0.3 s,
    // while the instant one further down is checked without advancing the clock.
    EXPECT_NEAR(At("Bar")->transform().position.y, -520 - 200, 1e-3);
    hud.showEdgeNode(Hud::Edges::Shown, Hud::Motion::Instant);
    EXPECT_NEAR(At("Bar")->transform().position.y, -520, 1e-3);
}

// The side menu hides the edges while the bottom icons are still being swapped behind theirs.
TEST_F(TopUIControllerTest, AnEdgeMoveCutShortStillSwapsTheBottomIcons) {
    TopUIController& hud = OpenHud();
    SelectPanel(hud, 3);
    hud.onClickBottomButton(2);
    // Only a moment into the change from island to slot, so the next call interrupts the edge
    // movement that is swapping the icons.
    Advance(0.05);
    hud.showEdgeNode(Hud::Edges::Hidden, Hud::Motion::Animated);
    Advance(0.6);
    // The edges were told to hide, yet the entrances must now be those of the slot. If the swap
    // were lost with the interrupted movement, the coin entrance of the island would still be the
    // wanted one.
    EXPECT_EQ(WantedEntrances(hud),
              (std::map<std::string, bool>{{"VideoCoin", false}, {"VideoSpin", true}}));
    EXPECT_TRUE(At("SlotGroup/LeftBottomGroup/EquipEntrance")->activeSelf());
}

TEST_F(TopUIControllerTest, NewbiesSeeNoBarUntilTheBuildGuide) {
    BeNewbie();
    TopUIController& hud = OpenHud();
    // This is the hidden place, 200 units below -520.
    EXPECT_NEAR(At("Bar")->transform().position.y, -720, 1e-3);
    EXPECT_FALSE(At("Top/MenuButton")->activeSelf());
    hud.GuideToBuild();
    GuideDialogController* dialog = UIGuider::Instance().GetOrCreateDialogGuide();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->node().activeSelf());
    EXPECT_TRUE(hud.guideFlag);
    // The spin count rises to 40 while the dialog is still open, so what follows the tap runs for
    // a player past the newbie spins.
    BeVeteran();
    ASSERT_TRUE(Input::Tap(dialog->mask->node())) << Input::LastMiss();
    EXPECT_FALSE(dialog->node().activeSelf());
    EXPECT_FALSE(UIManager::Instance().canTouchPanel()) << "input blocked for 0.6 s";
    // Just longer than the 0.6 s block, so input is free again and the bar has risen to its place.
    Advance(0.65);
    EXPECT_TRUE(UIManager::Instance().canTouchPanel());
    EXPECT_NEAR(At("Bar")->transform().position.y, -520, 1e-3);
    GuideArrowController* arrow = UIGuider::Instance().GetOrCreateArrowGuide();
    ASSERT_TRUE(arrow->node().activeSelf());
    EXPECT_FLOAT_EQ(arrow->hand->transform().rotation.z, 100);
    EXPECT_TRUE(hud.guideFlag) << "no swiping while the hand waits";
    // Showing the hand does not finish the step; only the player's tap on the island button does,
    // as the last check of this test confirms.
    EXPECT_FALSE(GuideUtil::IsGuideFinished(GuideStep::SwipeToIsland));

    // The player taps the island button through the hand and the hole.
    const Vector2 icon = WorldRectOf(*hud.bottomButtonList[3]).center();
    ASSERT_TRUE(Input::TapAt(icon)) << Input::LastMiss();
    EXPECT_EQ(hud.bottomIndex(), 3);
    EXPECT_FALSE(arrow->node().activeSelf());
    // The guide arrow is fetched or created on request and can serve again, so the tilt of 100
    // given to the hand for this step has to be taken back.
    EXPECT_FLOAT_EQ(arrow->hand->transform().rotation.z, 0);
    EXPECT_FALSE(hud.guideFlag);
    EXPECT_TRUE(GuideUtil::IsGuideFinished(GuideStep::SwipeToIsland));
}

// --- Shield row ------------------------------------------------------------------------------

TEST_F(TopUIControllerTest, ShieldRowLayout) {
    // The icons spread evenly from -42 to 42 for the capacity, not for the shields held: steps of
    // 42 for three places, 28 for four and 21 for five. With capacity 5 and 3 shields the icons
    // stand at -42, -21 and 0. Capacities below 3 are laid out as 3 and those above 5 as 5.
    struct Case {
        int capacity;
        int shields;
        const char* background;
        std::vector<float> xs;  // visible icons, left to right
    } cases[] = {
        {5, 3, "top_ui_shield5_bg", {-42, -21, 0}},
        {3, 2, "top_ui_shield3_bg", {-42, 0}},
        {4, 4, "top_ui_shield4_bg", {-42, -14, 14, 42}},
        {7, 5, "top_ui_shield5_bg", {-42, -21, 0, 21, 42}},
        {2, 1, "top_ui_shield3_bg", {-42}},  // below the table: laid out as 3
        {0, 0, "top_ui_shield3_bg", {}},
    };
    TopUIController& hud = OpenHud();
    for (const auto& c : cases) {
        auto& profiles = HProfileManager::Instance();
        profiles.ForTests().shieldCapacity = c.capacity;
        profiles.ForTests().profile->shields = c.shields;
        // The profile is written directly here, so the row is redrawn by hand.
        hud.refreshShield();
        EXPECT_EQ(At("Top/Shield")->GetComponent<Image>()->sprite, c.background) << c.capacity;
        // All five icons are looked at in every case, because one left visible by a fuller row
        // before would otherwise go unnoticed.
        for (int i = 0; i < 5; ++i) {
            Node* icon = At("Top/Shield/Icon" + std::to_string(i));
            const bool visible = i < static_cast<int>(c.xs.size());
            EXPECT_EQ(icon->activeSelf(), visible) << c.capacity << " icon " << i;
            if (visible) {
                EXPECT_NEAR(icon->transform().position.x, c.xs[i], 1e-3);
            }
        }
    }
}

TEST_F(TopUIControllerTest, AttackProtectionCountsDownAndEnds) {
    TopUIController& hud = OpenHud();
    // The end time is stored as text in milliseconds, here 2.5 s ahead. The label shows whole
    // seconds rounded down: 2 at first, and 1 after 1.05 s, when 1.45 s are left.
    LocalStorage::SetString(LocalStorage::Key::attackProtectionTime,
                            std::to_string(kServerNow + 2500), LocalStorage::Scope::Player);
    // This event makes the HUD read the stored time again.
    EventManager::Instance().TriggerEvent(EventManager::Keys::BuildRandomBuilding);
    EXPECT_TRUE(At("Top/Shield/AttackProtect")->activeSelf());
    EXPECT_EQ(At("Top/Shield/Icon0")->GetComponent<Image>()->sprite, "top_ui_shield2");
    EXPECT_EQ(At("Top/Shield/AttackProtect/Label")->GetComponent<Text>()->text,
              TimeUtil::getLetterTime(2, true));
    Advance(1.05);
    EXPECT_EQ(At("Top/Shield/AttackProtect/Label")->GetComponent<Text>()->text,
              TimeUtil::getLetterTime(1, true));
    // Now 3.05 s have passed, which is beyond the end at 2.5 s and also beyond the tick that
    // notices it.
    Advance(2.0);
    EXPECT_FALSE(At("Top/Shield/AttackProtect")->activeSelf()) << "ended at a one-second tick";
    EXPECT_EQ(At("Top/Shield/Icon0")->GetComponent<Image>()->sprite, "top_ui_shield");
    EXPECT_EQ(LocalStorage::GetString(LocalStorage::Key::attackProtectionTime, "",
                                      LocalStorage::Scope::Player),
              "0");
    EXPECT_EQ(hud.attackProtectEndTime, 0);

    // A time long past and a text that is no number are treated alike: no protection is shown and
    // the stored value is set to "0".
    for (const char* stored : {"1000", "not a time"}) {
        LocalStorage::SetString(LocalStorage::Key::attackProtectionTime, stored,
                                LocalStorage::Scope::Player);
        EventManager::Instance().TriggerEvent(EventManager::Keys::BuildRandomBuilding);
        EXPECT_FALSE(At("Top/Shield/AttackProtect")->activeSelf()) << stored;
        EXPECT_EQ(LocalStorage::GetString(LocalStorage::Key::attackProtectionTime, "",
                                          LocalStorage::Scope::Player),
                  "0");
    }
}

// With 1 of 3 places filled, 25 shields put 2 in the row and turn 23 into spins. Only 20 are
// flown: the 2 that fit are obtained and the other 18 break, while the spins shown still count all
// 23.
TEST_F(TopUIControllerTest, ShieldGainFliesAtMostTwentyAndBreaksTheRest) {
    TopUIController& hud = OpenHud();
    HProfileManager::Instance().ForTests().shieldCapacity = 3;
    HProfileManager::Instance().ForTests().profile->shields = 1;
    hud.refreshShield();
    int ends = 0;
    testing::TestConnections() += EventManager::Instance().AddListener(
        EventManager::Keys::SlotItemAnimEnd, [&](IEventParam*) { ++ends; });
    HProfileManager::Instance().AddShields(25, HProfileManager::Anim::Play, "slot");
    EXPECT_FALSE(At("Top/Shield/Icon1")->activeSelf()) << "the row waits for the flight";
    Advance(0.2);
    EXPECT_TRUE(hud.shieldAnimFlag);
    // The time for the first shield, 20 intervals of 0.045 s and the last flight: 0.9 + 0.9 + 0.9
    // = 2.7 s.
    Advance(0.9 + 0.9 * 0.05 * 20 + 0.9);
    EXPECT_FALSE(hud.shieldAnimFlag);
    EXPECT_EQ(ends, 1);
    // The end event has already fired at this point, so it does not wait for the spins to be
    // shown.
    EXPECT_EQ(Slot().ShieldToSpinText(), "") << "spins follow 0.45 s after the last shield";
    Advance(0.5);
    EXPECT_EQ(Slot().ShieldToSpinText(), "+23") << "the slot panel shows the spins";
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(Count("shield_obtain"), 2);
    EXPECT_EQ(Count("shield_break"), 18);
    EXPECT_EQ(Count("shield_fly"), 20);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(At("Top/Shield/Icon" + std::to_string(i))->activeSelf()) << i;
}

TEST_F(TopUIControllerTest, FlyingShieldsAreDrawnInTheirOrder) {
    TopUIController& hud = OpenHud();
    HProfileManager::Instance().ForTests().shieldCapacity = 5;
    HProfileManager::Instance().ForTests().profile->shields = 0;
    hud.refreshShield();
    HProfileManager::Instance().AddShields(3, HProfileManager::Anim::Play, "slot");
    Advance(0.15 + 0.9 + 0.02);  // the main shield is up and the extra ones are made
    std::vector<Node*> shields;
    Node& layer = EffectManager::Instance().node();
    // The effect layer can hold other nodes, so the shields are picked by name. Their order among
    // the children is the order of making, which puts the main shield at index 0.
    for (size_t i = 0; i < layer.childCount(); ++i)
        if (layer.GetChild(i)->name() == "slot_result_shield")
            shields.push_back(layer.GetChild(i));
    ASSERT_EQ(shields.size(), 3u);
    for (size_t i = 0; i < shields.size(); ++i) {
        auto* skeleton = shields[i]->GetComponentInChildren<SkeletonAnimation>(true);
        ASSERT_NE(skeleton, nullptr);
        // The main shield (made first) over the extra ones, the glow under them, the mask lowest.
        EXPECT_EQ(skeleton->node().drawOrder().order, i == 0 ? 13 : 12) << i;
        Node* glow = skeleton->node().Find("Shield_light");
        ASSERT_NE(glow, nullptr) << i;
        EXPECT_EQ(glow->drawOrder(), (DrawOrder{"UI", 11})) << i;
        EXPECT_EQ(shields[i]->Find("mask")->drawOrder().order, 10) << i;
    }
}

// Three shields follow each other at 0.135 s and five at 0.045 s. The last one lands after 2.205 s
// for three and already after 2.025 s for five, so the larger gain is over sooner.
TEST_F(TopUIControllerTest, ShieldGainPaceDependsOnTheCount) {
    struct Case {
        int shields;
        double lands;  // when the last shield lands
    } cases[] = {{3, 0.9 + 0.9 * 0.15 * 3 + 0.9}, {5, 0.9 + 0.9 * 0.05 * 5 + 0.9}};
    TopUIController& hud = OpenHud();
    HProfileManager::Instance().ForTests().shieldCapacity = 5;
    for (const auto& c : cases) {
        HProfileManager::Instance().ForTests().profile->shields = 0;
        hud.refreshShield();
        int ends = 0;
        // The connection ends with each turn of the loop. It is declared after `ends` and so is
        // closed first, which keeps the listener from writing to a counter that is gone.
        ScopedConnection ending = EventManager::Instance().AddListener(
            EventManager::Keys::SlotItemAnimEnd, [&](IEventParam*) { ++ends; });
        hud.showShieldAnim(c.shields, 0);
        // Checking 0.05 s before and 0.05 s after the expected landing pins the moment down to a
        // tenth of a second.
        Advance(c.lands - 0.05);
        EXPECT_EQ(ends, 0) << c.shields;
        Advance(0.1);
        EXPECT_EQ(ends, 1) << c.shields;
    }
}

TEST_F(TopUIControllerTest, ASecondShieldGainDuringTheFirstIsMergedNotDropped) {
    TopUIController& hud = OpenHud();
    auto& profiles = HProfileManager::Instance();
    profiles.ForTests().shieldCapacity = 3;
    profiles.ForTests().profile->shields = 0;
    hud.refreshShield();
    int ends = 0;
    testing::TestConnections() += EventManager::Instance().AddListener(
        EventManager::Keys::SlotItemAnimEnd, [&](IEventParam*) { ++ends; });
    // Two grants through the profile, the second while the first animation runs.
    profiles.AddShields(1, HProfileManager::Anim::Play, "slot");
    Advance(0.5);
    profiles.AddShields(4, HProfileManager::Anim::Play,
                        "slot");  // fills the row and turns 2 into spins
    Advance(0.2);
    // The second grant waits with its full count of 4, even though only 2 of them will find a
    // place.
    EXPECT_EQ(hud.pendingShieldAnim(), 4);
    Advance(6);
    // Each grant reports its own end, so whoever waits for the event after a grant is not left
    // hanging. The first shield and 2 of the next 4 fill the three places, and the remaining 2
    // become spins.
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(Slot().ShieldToSpinText(), "+2");
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(At("Top/Shield/Icon" + std::to_string(i))->activeSelf()) << i;
    EXPECT_FALSE(hud.shieldAnimFlag);
}

TEST_F(TopUIControllerTest, ItemChangesWithoutAnimationRefreshAndConvertOverflow) {
    TopUIController& hud = OpenHud();
    auto& profiles = HProfileManager::Instance();
    profiles.ForTests().shieldCapacity = 3;
    profiles.ForTests().profile->shields = 2;
    const int spins = profiles.Spins();
    // Only one place is free, so 1 shield goes into the row and 2 become spins. Without animation
    // both results are there at once, with no time advanced.
    profiles.AddShields(3, HProfileManager::Anim::None, "gift");
    EXPECT_TRUE(At("Top/Shield/Icon2")->activeSelf());
    EXPECT_EQ(profiles.Spins(), spins + 2);
    EXPECT_FALSE(hud.shieldAnimFlag);
    hud.OnItemChanged(nullptr);  // an unexpected record is ignored
}

// --- Icon columns ----------------------------------------------------------------------------

class FakeActivity : public ActivityBase {
  public:
    FakeActivity(int id, int type, bool right, float height = 90) : _right(right), _h(height) {
        _activityId = id;
        _activityType = type;
    }
    // The three factories differ only in the name they give the node, which is how a test can tell
    // which of them the HUD called.
    Node* createEntrance(Node& parent) override { return Make(parent, "Entrance"); }
    Node* createDefaultEntrance(Node& parent) override { return Make(parent, "Default"); }
    Node* createLoadingEntrance(Node& parent) override {
        return Make(parent, "ActivityLoadingEntranceController");
    }
    bool isOpen() const override { return open; }
    bool isLoading() const override { return loading; }
    bool inRight() const override { return _right; }
    bool isMeetVersion() const override { return true; }
    bool isResExist() const override { return resources; }
    bool reachIsland() const override { return reach; }

    // These are public so that a test can change an event's state after it has been put in the
    // map. By default the event is open, loaded and within the player's reach.
    bool open = true, loading = false, resources = true, reach = true;

  private:
    // The name joins kind and id, as in "Entrance12", and the height is what the column stacks by.
    Node* Make(Node& parent, const char* kind) {
        Node& n = Node::Create(std::string(kind) + std::to_string(_activityId), &parent);
        n.transform().size = {90, _h};
        return &n;
    }
    bool _right;
    float _h;
};

// Icons stand in order of priority, not in the order they were added, with 10 units between them.
// Event 8 is 100 high and stands at 0, so event 9 follows at -110, and its 90 units put event 7 at
// -210.
TEST_F(TopUIControllerTest, EventIconsStackByPriority) {
    auto& events = ActivityManager::Instance();
    auto add = [&](int id, int type, bool right, float h = 90) {
        auto a = std::make_shared<FakeActivity>(id, type, right, h);
        events.getActivityMap().put(id, a);
        return a;
    };
    add(7, 10, true);      // priority 90
    add(8, 3, true, 100);  // tournament, 1000
    add(9, 1, true);       // collect, 500
    add(10, 5, false);     // special offer: offer column
    add(11, 12, true)->reach = false;
    TopUIController& hud = OpenHud();
    // Event 11 is open and has its resources, but the player's island is not far enough for it, so
    // it gets no icon.
    EXPECT_FALSE(hud.hasActivityEntrance(11));
    ASSERT_TRUE(hud.hasActivityEntrance(8));
    EXPECT_EQ(hud.activityIconDic[8]->transform().position.y, 0);
    EXPECT_EQ(hud.activityIconDic[9]->transform().position.y, -110);
    EXPECT_EQ(hud.activityIconDic[7]->transform().position.y, -210);
    EXPECT_EQ(hud.activityIconDic[10]->parent()->name(), "RechargeNode");

    // A loading icon is replaced once its event has joined with its resources.
    auto late = add(12, 2, true);
    late->open = false;
    late->loading = true;
    // The HUD is already open, so it learns of the late event through this trigger rather than by
    // building its columns.
    EventManager::Instance().TriggerEvent(EventManager::Keys::CreateNewActivity);
    ASSERT_TRUE(hud.hasActivityEntrance(12));
    EXPECT_EQ(hud.activityIconDic[12]->name(), "ActivityLoadingEntranceController12");
    joinActivityParam joined;
    joined.activityIdList = {12};
    EventManager::Instance().TriggerEvent(EventManager::Keys::JoinActivity, &joined);
    EXPECT_EQ(hud.activityIconDic[12]->name(), "Entrance12");
    // Event 12 now stands third, where event 7 was before it came.
    EXPECT_EQ(hud.activityIconDic[12]->transform().position.y, -210) << "among the collect events";
}

TEST_F(TopUIControllerTest, OfferIconsComeAndGo) {
    // The achievement pack of the player's island shows for its first five seconds.
    StoreManager& store = StoreManager::Instance();
    store.AchievementPack = std::shared_ptr<AchievementProduct>(AchievementProduct::Parse(
        json::Parse(R"({"id":"a.pack","price":999,"priceText":"$9.99","maxPopup":1,
            "dayPopup":1,"islandId":1,"firstDuration":5000,"laterDuration":5000,"countLimit":1,
            "items":[{"itemType":0,"itemCount":100}]})",
                    "OfferIconsComeAndGo")
            .value_or(json::value())));
    // The pack is put in the store before the HUD opens, so its icon is part of the first build
    // and its five seconds are running.
    TopUIController& hud = OpenHud();
    ASSERT_EQ(hud.rechargeIconDic.count("achievementPack"), 1u);
    EXPECT_EQ(hud.rechargeIconDic["achievementPack"]->parent(), hud.rechargeNode.Get());
    EXPECT_EQ(hud.rechargeIconDic.count("triggerPack"), 0u);

    // A trigger pack's window opens as the achievement pack's runs out.
    testing::WriteSpecialOfferBundle("spin_rescue");
    // The pack's name is that of the bundle just written, and its duration of 3,725,000 ms is a
    // little over an hour, so it is still open after the six seconds below.
    auto trigger = std::shared_ptr<TriggerProduct>(TriggerProduct::Parse(
        json::Parse(R"({"id":"o.rescue","packName":"spin_rescue","duration":3725000,
            "price":299,"priceText":"$2.99","items":[{"itemType":2,"itemCount":300}]})",
                    "OfferIconsComeAndGo")
            .value_or(json::value())));
    store.updateTriggerStore({trigger});
    ASSERT_NE(store.getTriggerProduct(true), nullptr);
    // Outlasts the 5000 ms of the achievement pack, so the following event finds one offer expired
    // and the other one new.
    Advance(6);
    EventManager::Instance().TriggerEvent(EventManager::Keys::CreateNewTriggerPack);
    EXPECT_EQ(hud.rechargeIconDic.count("achievementPack"), 0u);
    ASSERT_EQ(hud.rechargeIconDic.count("triggerPack"), 1u);
    Node* made = hud.rechargeIconDic["triggerPack"].Get();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->parent(), hud.rechargeNode.Get());
    // The same event again must keep the existing node. Comparing the pointers catches an icon
    // that was destroyed and rebuilt, which a count of entries would miss.
    EventManager::Instance().TriggerEvent(EventManager::Keys::CreateNewTriggerPack);
    EXPECT_EQ(hud.rechargeIconDic["triggerPack"].Get(), made) << "an icon is made once";
}

}  // namespace
}  // namespace tolvaro
