#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "data/ResManager.h"
#include "engine/Node.h"
#include "engine/SceneLoader.h"
#include "engine/ui/Input.h"
#include "engine/ui/Widgets.h"
#include "support/EngineTest.h"
#include "ui/AudioManager.h"
#include "ui/UIGuider.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

using MaskType = GuideMaskController::MaskType;

// A drag target that records what reaches it.
class DragProbe : public Component, public DragHandler {
  public:
    std::vector<std::string> seen;
    void OnBeginDrag(Vector2) override { seen.push_back("begin"); }
    void OnDrag(Vector2) override { seen.push_back("drag"); }
    void OnEndDrag(Vector2) override { seen.push_back("end"); }
};

// The guide widgets on the UI manager's guide layer; the UI's canvas has its origin at the
// world origin, so canvas units are world units here.
class GuideWidgetsTest : public testing::EngineTest {
  protected:
    void TearDown() override {
        UIGuider::Release();
        UIManager::DestroySelf();
        ResManager::Release();
        AudioManager::Release();
        EngineTest::TearDown();
    }
    static UIGuider& Guider() { return UIGuider::Instance(); }
    static GuideMaskController& Mask() { return *Guider().GetOrCreateMaskGuide(); }
    // A button in the game under the guide layer.
    static Button& GameButton(Vector2 at, int& clicks) {
        Node& node = Node::Create("GameButton");
        node.transform().position = {at.x, at.y, 0};
        node.transform().size = {40, 40};
        node.AddComponent<Image>();
        Button& button = node.AddComponent<Button>();
        button.onClick.AddListener([&clicks] { ++clicks; });
        return button;
    }
};

TEST_F(GuideWidgetsTest, HoleMathsOfBothShapes) {
    struct Case {
        Vector2 centre;
        float width, height;
        int customRadius;
    } cases[] = {
        {{0, 0}, 100, 60, 0},
        {{120, -300}, 3.3f, 1.45f, 0},
        {{-50, 80}, 60, 60, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.centre.x) + "," + std::to_string(c.centre.y));
        Mask().Show(c.centre, c.width, c.height, MaskType::RectHole, nullptr, true, false);
        RectGuideMask& rect = *Mask().rectMask;
        EXPECT_EQ(Mask().shown(), &rect);
        EXPECT_NEAR(rect.targetCenter.x, c.centre.x, 1e-4);
        EXPECT_NEAR(rect.targetCenter.y, c.centre.y, 1e-4);
        EXPECT_NEAR(rect.material.center.x, c.centre.x, 1e-4);
        EXPECT_NEAR(rect.targetOffsetX(), c.width / 2, 1e-4);
        EXPECT_NEAR(rect.targetOffsetY(), c.height / 2, 1e-4);
        EXPECT_NEAR(rect.material.sliderX, c.width / 2, 1e-4);
        EXPECT_NEAR(rect.material.sliderY, c.height / 2, 1e-4);

        Mask().circleMask->customRadius = c.customRadius;
        Mask().Show(c.centre, c.width, c.height, MaskType::CircleHole, nullptr, true, false);
        CircleGuideMask& circle = *Mask().circleMask;
        EXPECT_EQ(Mask().shown(), &circle);
        const float halfDiagonal = std::hypot(c.width, c.height) / 2;
        EXPECT_NEAR(circle.radius(), halfDiagonal + c.customRadius, 1e-4);
        EXPECT_NEAR(circle.material.slider, halfDiagonal + c.customRadius + 5, 1e-4);
        EXPECT_NEAR(circle.targetCenter.y, c.centre.y, 1e-4);
    }
    // No hole: the circle shape with a zero radius and no target.
    Mask().Show(Vector2{0, 0}, 10, 10, MaskType::NoHole, nullptr, true, false);
    EXPECT_EQ(Mask().shown(), Mask().circleMask.Get());
    EXPECT_EQ(Mask().circleMask->material.slider, 0);
}

TEST_F(GuideWidgetsTest, MaskColourIsDarkOrTransparent) {
    for (bool transparent : {false, true}) {
        Mask().Show(Vector2{0, 0}, 10, 10, MaskType::RectHole, nullptr, true, transparent);
        const Color colour = Mask().rectMask->node().GetComponent<Image>()->color;
        EXPECT_FLOAT_EQ(colour.a, transparent ? 0.0f : 145.0f / 255.0f);
        EXPECT_EQ(colour.r + colour.g + colour.b, 0);
    }
}

// A hole of 100 x 60 around (0, 0): the strict rectangle decides for both shapes.
TEST_F(GuideWidgetsTest, OnlyATapStrictlyInsideTheTargetCounts) {
    struct Case {
        const char* what;
        Vector2 tap;
        bool onTarget;
    } cases[] = {
        {"centre", {0, 0}, true},
        {"just inside a corner", {49.9f, 29.9f}, true},
        {"right edge", {50, 0}, false},
        {"top edge", {0, 30}, false},
        {"left edge", {-50, 0}, false},
        {"bottom edge", {0, -30}, false},
        {"outside the rectangle, inside the circle", {0, 40}, false},
        {"far away", {200, 300}, false},
    };
    for (MaskType shape : {MaskType::RectHole, MaskType::CircleHole}) {
        // A circle smaller than the target: its corners lie outside the circle but count.
        Mask().circleMask->customRadius = -20;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (shape == MaskType::RectHole ? " rect" : " circle"));
            int calls = 0;
            Mask().Show(
                Vector2{0, 0}, 100, 60, shape, [&calls] { ++calls; }, true, false);
            GuideMaskBase* mask = Mask().shown();
            ASSERT_NE(mask, nullptr);
            ASSERT_TRUE(Input::TapAt(c.tap)) << Input::LastMiss();
            EXPECT_EQ(calls, c.onTarget ? 1 : 0);
            EXPECT_EQ(mask->node().activeSelf(), !c.onTarget);
            if (c.onTarget) {
                EXPECT_FALSE(Input::TapAt(c.tap)) << "the hidden mask takes no second tap";
                EXPECT_EQ(calls, 1);
            }
        }
    }
}

TEST_F(GuideWidgetsTest, AMaskSwallowsEveryTapAndClosesOnlyWhenAskedTo) {
    int gameClicks = 0;
    GameButton({0, 0}, gameClicks);
    int calls = 0;
    Mask().Show(
        Vector2{0, 0}, 100, 60, MaskType::RectHole, [&calls] { ++calls; }, false, false);
    for (Vector2 tap : {Vector2{0, 0}, Vector2{200, 0}}) {
        EXPECT_TRUE(Input::TapAt(tap));
        EXPECT_FALSE(Input::Tap(*SceneLoader::FindNode("GameButton")));
    }
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(gameClicks, 0) << "nothing under the mask receives a tap";
    EXPECT_TRUE(Mask().rectMask->node().activeSelf());
}

TEST_F(GuideWidgetsTest, ATipMaskClosesOnAnyTapAfterItsDelay) {
    int calls = 0;
    Guider().GuideWithTip(
        {0, 0}, {100, 60}, {0, 200, 0}, "Tap anywhere", true, false, {}, [&calls] { ++calls; },
        false, MaskType::RectHole, 1);
    GuideMaskWithTipController& tip = *Guider().GetOrCreateMaskWithTipGuide();
    EXPECT_TRUE(tip.tipNode->activeSelf());
    EXPECT_EQ(tip.contentLabel->text, "Tap anywhere");
    Advance(0.5);
    EXPECT_TRUE(Input::TapAt({0, 0}));
    EXPECT_EQ(calls, 0) << "within 0.7 s even the target is ignored";
    Advance(0.25);
    EXPECT_TRUE(Input::TapAt({250, -400}));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(tip.tipNode->activeSelf());
    EXPECT_EQ(tip.shown(), nullptr);
}

TEST_F(GuideWidgetsTest, WhatShowsIsToldWithoutOpeningAWidget) {
    EXPECT_EQ(Guider().ShownMask(), nullptr);
    EXPECT_EQ(Guider().ShownTip(), nullptr);
    EXPECT_EQ(UIManager::Instance().GuideNode()->childCount(), 0u) << "asking opened a widget";

    Guider().GuideCircle(Vector2{0, 0}, 1, 1, [] {});
    EXPECT_EQ(Guider().ShownMask(), &Mask());
    EXPECT_EQ(Guider().ShownTip(), nullptr);

    Guider().GuideWithTip(
        {0, 0}, {100, 60}, {0, 200, 0}, "Read me", true, false, {}, [] {}, false,
        MaskType::CircleHole, 1);
    const GuideMaskWithTipController* tip = Guider().ShownTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->contentLabel->text, "Read me");
    EXPECT_EQ(Guider().ShownMask(), tip) << "the tip's mask is the one in front";

    Guider().Hide();
    Step(0);
    EXPECT_EQ(Guider().ShownMask(), nullptr);
    EXPECT_EQ(Guider().ShownTip(), nullptr);
}

TEST_F(GuideWidgetsTest, OnlyADragStartingInTheHoleReachesTheItem) {
    Node& item = Node::Create("Item");
    item.transform().size = {80, 80};
    item.AddComponent<Image>();
    DragProbe& probe = item.AddComponent<DragProbe>();
    Guider().GuideRectDrag(item, &probe, true, "dragItem");
    EXPECT_EQ(Mask().rectDragMask->tag(), "dragItem");
    ASSERT_TRUE(Input::DragAt({200, 200}, {0, 0})) << Input::LastMiss();
    EXPECT_EQ(probe.seen, (std::vector<std::string>{"drag", "end"}));
    probe.seen.clear();
    ASSERT_TRUE(Input::DragAt({10, -10}, {150, 0}));
    EXPECT_EQ(probe.seen, (std::vector<std::string>{"begin", "drag", "end"}));
}

TEST_F(GuideWidgetsTest, AGuideCallsTheFeatureOnlyWhenItPoints) {
    int calls = 0;
    Node& target = Node::Create("Target");
    target.transform().position = {0, -200, 0};
    target.transform().size = {100, 60};
    Guider().GuideRect(target, [&calls] { ++calls; });
    ASSERT_TRUE(Input::TapAt({0, -200}));
    EXPECT_EQ(calls, 0) << "no hand, no arrow: the feature is not called";
    EXPECT_EQ(Mask().shown(), nullptr);

    Guider().GuideRect(target, [&calls] { ++calls; }, {.showHand = true});
    GuideArrowController& arrow = *Guider().GetOrCreateArrowGuide();
    EXPECT_TRUE(arrow.node().activeSelf());
    EXPECT_TRUE(arrow.hand->activeSelf());
    EXPECT_NEAR(arrow.handNode->transform().position.y, -200, 1e-4);
    // The tap lands on the hand, which passes it to the mask under it.
    ASSERT_TRUE(Input::TapAt({0, -200})) << Input::LastMiss();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(arrow.node().activeSelf());
}

TEST_F(GuideWidgetsTest, TheHandPassesTouchesThroughAndCallsItsCallbackOnce) {
    int gameClicks = 0;
    Button& button = GameButton({100, 100}, gameClicks);
    Guider().WeakGuide(button.node());
    GuideArrowController& arrow = *Guider().GetOrCreateArrowGuide();
    int touches = 0;
    arrow.hand->GetComponent<GuideArrowMask>()->SetTouchCallback([&touches] { ++touches; });
    EXPECT_EQ(Input::RaycastAt({100, 100}), arrow.hand.Get()) << "the hand lies over the button";
    for (int tap = 1; tap <= 2; ++tap) {
        ASSERT_TRUE(Input::TapAt({100, 100})) << Input::LastMiss();
        EXPECT_EQ(gameClicks, tap);
    }
    EXPECT_EQ(touches, 1);
}

// A hand over a guide's mask: the mask under the hand takes the tap, and the button in the
// mask's hole is not pressed as well; a drag on the hand reaches the drag guide's mask.
TEST_F(GuideWidgetsTest, TheHandGivesATapOrADragToTheTopmostReceiverUnderIt) {
    int gameClicks = 0, guided = 0;
    Button& button = GameButton({100, 100}, gameClicks);
    Guider().GuideRect(button.node(), [&guided] { ++guided; }, {.showHand = true});
    EXPECT_EQ(Input::RaycastAt({100, 100}), Guider().GetOrCreateArrowGuide()->hand.Get());
    ASSERT_TRUE(Input::TapAt({100, 100})) << Input::LastMiss();
    EXPECT_EQ(guided, 1);
    EXPECT_EQ(gameClicks, 0);

    Node& item = Node::Create("Item");
    item.transform().position = {100, 100, 0};
    item.transform().size = {80, 80};
    item.AddComponent<Image>();
    DragProbe& probe = item.AddComponent<DragProbe>();
    Guider().GuideRectDrag(item, &probe, true, "dragItem");
    Guider().GetOrCreateArrowGuide()->Show(Vector2{100, 100}, true, {}, 1);
    Guider().GetOrCreateArrowGuide()->hand->transform().scale = {1, 1, 1};
    ASSERT_EQ(Input::RaycastAt({100, 100}), Guider().GetOrCreateArrowGuide()->hand.Get());
    ASSERT_TRUE(Input::DragAt({100, 100}, {0, 0})) << Input::LastMiss();
    EXPECT_EQ(probe.seen, (std::vector<std::string>{"begin", "drag", "end"}));
}

TEST_F(GuideWidgetsTest, ArrowScaleOneKeepsTheHandsLastScale) {
    GuideArrowController& arrow = *Guider().GetOrCreateArrowGuide();
    arrow.Show(Vector2{10, 20}, true, {5, -5}, 0.7f);
    EXPECT_FLOAT_EQ(arrow.handNode->transform().scale.x, 0.7f);
    EXPECT_NEAR(arrow.handNode->transform().position.x, 15, 1e-4);
    EXPECT_FLOAT_EQ(arrow.hand->transform().scale.x, 0) << "the animation grows the hand in";
    arrow.Show(Vector2{0, 0}, true, {}, 1);
    EXPECT_FLOAT_EQ(arrow.handNode->transform().scale.x, 0.7f);
    arrow.Show(Vector2{0, 0}, false, {}, 1);
    EXPECT_FALSE(arrow.hand->activeSelf());
    EXPECT_TRUE(arrow.arrow->activeSelf());
}

TEST_F(GuideWidgetsTest, TheDragDemonstrationLoopsUntilHidden) {
    Node& from = Node::Create("From");
    from.transform().position = {-100, 0, 0};
    Node& to = Node::Create("To");
    to.transform().position = {100, 0, 0};
    GuideArrowController& arrow = *Guider().GetOrCreateArrowGuide();
    arrow.ShowDrag(from, to, 0.8f, false);
    EXPECT_NEAR(arrow.handNode->transform().position.x, -100, 1e-4);
    Advance(0.3 + 1.0);
    EXPECT_NEAR(arrow.handNode->transform().position.x, 100, 1);
    Advance(0.7 + 0.05);
    EXPECT_NEAR(arrow.handNode->transform().position.x, -100, 1) << "the next round starts over";
    EXPECT_TRUE(arrow.dragAnimRunning());
    arrow.Hide();
    EXPECT_FALSE(arrow.dragAnimRunning());
}

TEST_F(GuideWidgetsTest, ADialogRunsItsOkOnceAndShowsNoMaskWithoutOne) {
    Guider().GuideDialog(GuideDialogId::Spin, true, nullptr);
    GuideDialogController& dialog = *Guider().GetOrCreateDialogGuide();
    EXPECT_TRUE(dialog.node().activeSelf());
    EXPECT_FALSE(dialog.mask->node().activeSelf()) << "no OK action: the game stays in reach";

    int oks = 0;
    Guider().GuideDialog(GuideDialogId::SpinResultAttack, false, [&oks] { ++oks; });
    EXPECT_TRUE(dialog.mask->node().activeSelf());
    EXPECT_FLOAT_EQ(dialog.mask->color.a, 145.0f / 255.0f);
    ASSERT_TRUE(Input::Tap(dialog.mask->node())) << Input::LastMiss();
    EXPECT_EQ(oks, 1);
    EXPECT_FALSE(dialog.node().activeSelf());
    dialog.OnOK();
    EXPECT_EQ(oks, 1);
}

TEST_F(GuideWidgetsTest, HideDestroysTheCustomMaskAndHidesEveryWidget) {
    Node& custom = Node::Create("CustomMask");
    Guider().SetCustomMask(&custom);
    EXPECT_EQ(custom.parent(), UIManager::Instance().GuideNode());
    EXPECT_EQ(custom.GetSiblingIndex(), 0);
    EXPECT_FLOAT_EQ(custom.transform().scale.x, 0.01f);
    Guider().GuideRect(Vector2{0, 0}, 10, 10, nullptr, {.showHand = true});
    Guider().GuideDialog(GuideDialogId::Star, false, [] {});
    Guider().Hide();
    Step(0);
    EXPECT_EQ(Guider().customMask(), nullptr);
    EXPECT_EQ(Mask().shown(), nullptr);
    EXPECT_FALSE(Guider().GetOrCreateArrowGuide()->node().activeSelf());
    EXPECT_FALSE(Guider().GetOrCreateDialogGuide()->node().activeSelf());
}

}  // namespace
}  // namespace tolvaro
