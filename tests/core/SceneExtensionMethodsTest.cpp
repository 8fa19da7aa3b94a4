/*
 * Tests small helpers for nodes, widgets and timed effects. Most call one helper on a fresh node
 * and read the node or widget back at once. Removal of nodes, the loading label and the particle
 * controller need the clock, so those tests move it with Step and Advance. The curve helper is
 * pure arithmetic and runs without the engine fixture.
 */
#include "core/SceneExtensionMethods.h"

#include <gtest/gtest.h>

#include <array>

#include "core/ParticleController.h"
#include "core/Util.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/Timer.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Widgets.h"
#include "support/EngineTest.h"

namespace tolvaro {
namespace {

using SEM = SceneExtensionMethods;

class SceneExtensionMethodsTest : public testing::EngineTest {};

TEST_F(SceneExtensionMethodsTest, TransformOperations) {
    Node& node = Node::Create("Effect");
    SEM::SetLocalPosition(node, 1, 2, 3);
    SEM::SetLocalPositionX(node, 9);
    SEM::SetLocalPositionY(node, 8);
    // The single-axis setters replace x and y and leave z at the 3 set before.
    EXPECT_EQ(node.transform().position, (Vector3{9, 8, 3}));
    SEM::SetScale2d(node, 2);
    // The 2D form sets x and y to the factor and z to 1, while setLocalScale below applies it to
    // all three axes.
    EXPECT_EQ(node.transform().scale, (Vector3{2, 2, 1}));
    SEM::setLocalScale(node, 3);
    EXPECT_EQ(node.transform().scale, (Vector3{3, 3, 3}));
    node.transform().rotation = {10, 20, 30};
    SEM::Reset(node);
    EXPECT_EQ(node.transform().position, Vector3{});
    EXPECT_EQ(node.transform().scale, (Vector3{1, 1, 1}));
    EXPECT_EQ(node.transform().rotation, Vector3{});
}

TEST_F(SceneExtensionMethodsTest, RotationZIsInWorldSpace) {
    Node& parent = Node::Create("Wheel");
    Node& child = Node::Create("Pointer", &parent);
    parent.transform().rotation.z = 30;
    child.transform().rotation = {5, 6, 0};
    SEM::setRotationZ(child, 90);
    // The parent already turns by 30, so a world angle of 90 is stored as a local 60. Reading adds
    // the parent back, and the x and y angles stay as they were.
    EXPECT_FLOAT_EQ(child.transform().rotation.z, 60);
    EXPECT_FLOAT_EQ(SEM::getRotationZ(child), 90);
    EXPECT_FLOAT_EQ(child.transform().rotation.x, 5);
    EXPECT_FLOAT_EQ(child.transform().rotation.y, 6);
}

TEST_F(SceneExtensionMethodsTest, RemoveAllChildrenAtTheEndOfTheFrame) {
    Node& list = Node::Create("List");
    Handle<Node> a(&Node::Create("A", &list));
    Handle<Node> b(&Node::Create("B", &list));
    SEM::removeAllChildren(list);
    // Removal is deferred: the children are still alive until the frame ends, so code in the same
    // frame may still reach them.
    EXPECT_TRUE(a);
    Step(0.016);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_EQ(list.childCount(), 0u);
}

TEST_F(SceneExtensionMethodsTest, FindChildRecursivelyPrefersTheEarlierBranch) {
    Node& root = Node::Create("Root");
    Node& first = Node::Create("First", &root);
    Node& deep = Node::Create("Target", &first);
    Node& second = Node::Create("Second", &root);
    Node::Create("Target", &second);
    Node& nested = Node::Create("Target", &deep);
    // The whole first branch is searched before the second. Within a branch the nearer node wins,
    // so "deep" is found ahead of the "Target" nested in it.
    EXPECT_EQ(Util::FindChildRecursively(root, "Target"), &deep);
    EXPECT_EQ(Util::FindChildRecursively(deep, "Target"), &nested);
    EXPECT_EQ(Util::FindChildRecursively(root, "Missing"), nullptr);
    EXPECT_EQ(Util::FindChildRecursively(root, "Root"), nullptr);  // children only
}

TEST(UtilBezierTest, ControlPointsBendByDirection) {
    const Vector3 start{0, 0, 0};
    const Vector3 end{2, 4, 0};
    auto ccw = Util::getAverageBezierPath(start, end, false);
    // The path holds the end point first and the two control points after it.
    EXPECT_EQ(ccw[0], end);
    // The control points pair the middle of one axis with an end of the other. From (0,0) to (2,4)
    // the middle is (1,2), so this direction gives (1,0) and (2,2), and the other one (0,2) and
    // (1,4). Both are lifted to z 1.
    EXPECT_EQ(ccw[1], (Vector3{1, 0, 1}));
    EXPECT_EQ(ccw[2], (Vector3{2, 2, 1}));
    auto cw = Util::getAverageBezierPath(start, end, true);
    EXPECT_EQ(cw[1], (Vector3{0, 2, 1}));
    EXPECT_EQ(cw[2], (Vector3{1, 4, 1}));
    // Opposite signs swap the layouts.
    auto down = Util::getAverageBezierPath(start, Vector3{2, -4, 0}, true);
    EXPECT_EQ(down[1], (Vector3{1, 0, 1}));
    EXPECT_EQ(down[2], (Vector3{2, -2, 1}));
}

}  // namespace
}  // namespace tolvaro

namespace tolvaro {
namespace {

TEST_F(SceneExtensionMethodsTest, WidgetColoursAndSprites) {
    Node& node = Node::Create("Icon");
    Image& image = node.AddComponent<Image>();
    image.color = {0.2f, 0.4f, 0.6f, 1};
    SEM::setAlpha(image, 51);
    // Alpha is given from 0 to 255, so 51 becomes 51 / 255 = 0.2. The colour itself is kept.
    EXPECT_EQ(image.color, (Color{0.2f, 0.4f, 0.6f, 0.2f}));
    Text& label = Node::Create("Label").AddComponent<Text>();
    SEM::setColor(label, 255, 0, 51);
    // Here the three numbers are red, green and blue, and the alpha stays at 1.
    EXPECT_EQ(label.color, (Color{1, 0, 0.2f, 1}));

    Button& button = node.AddComponent<Button>();
    SpriteAtlas atlas{"common", {"btn_green", "btn_grey"}};
    SEM::ChangeButtonSprite(button, atlas, "btn_grey");
    EXPECT_EQ(image.sprite, "btn_grey");
    Log::ResetErrorCount();
    SEM::ChangeButtonSprite(button, atlas, "btn_gold");
    // A name missing from the atlas logs an error and keeps the sprite shown so far.
    EXPECT_EQ(image.sprite, "btn_grey");
    EXPECT_EQ(Log::ErrorCount(), 1);
}

TEST_F(SceneExtensionMethodsTest, OutlineAndShadowAlphaReachOnlyTheirOwnEffect) {
    Text& label = Node::Create("Label").AddComponent<Text>();
    SEM::setOutlineAlpha(label, 10);  // no effects: nothing happens
    SEM::setShadowAlpha(label, 10);
    EXPECT_FLOAT_EQ(label.color.a, 1);
    Outline& outline = label.node().AddComponent<Outline>();
    outline.effectColor = {0.5f, 0.2f, 0.1f, 1};
    SEM::setShadowAlpha(label, 51);
    EXPECT_FLOAT_EQ(outline.effectColor.a, 1) << "an outline is no shadow";
    SEM::setOutlineAlpha(label, 51);
    // The alpha changes on the effect alone; its colour and the label's own alpha are left as they
    // were.
    EXPECT_EQ(outline.effectColor, (Color{0.5f, 0.2f, 0.1f, 0.2f}));
    Shadow& shadow = label.node().AddComponent<Shadow>();
    SEM::setShadowAlpha(label, 255);
    EXPECT_FLOAT_EQ(shadow.effectColor.a, 1);
    EXPECT_FLOAT_EQ(outline.effectColor.a, 0.2f);
    EXPECT_FLOAT_EQ(label.color.a, 1);
}

TEST_F(SceneExtensionMethodsTest, LabelLoadingAnimCyclesItsDotsUntilStopped) {
    Text& label = Node::Create("Loading").AddComponent<Text>();
    TimerHandle anim = Util::labelLoadingAnim(&label, "Loading", 0.5f);
    ASSERT_TRUE(anim.IsActive());
    EXPECT_EQ(label.text, "Loading   ");
    // Dots are padded with spaces to three places, so the text keeps its length. After three dots
    // it starts over with none, then the cycle repeats.
    const std::array<const char*, 5> shown{"Loading.  ", "Loading.. ", "Loading...", "Loading   ",
                                           "Loading.  "};
    for (const char* text : shown) {
        Advance(0.5);
        EXPECT_EQ(label.text, text);
    }
    anim.Cancel();
    Advance(0.5);
    // Cancelling freezes the text as it stands and does not restore the plain word.
    EXPECT_EQ(label.text, "Loading.  ");

    // Without a label no timer is started, and the caller gets an inactive handle.
    EXPECT_FALSE(Util::labelLoadingAnim(nullptr, "Loading", 0.5f).IsActive());
    // Left running on purpose while its label is destroyed, so the ticks in the following second
    // find no target.
    TimerHandle orphan = Util::labelLoadingAnim(&label, "Wait", 0.5f);
    Node::Destroy(label.node());
    Step(0.016);
    Advance(1.0);  // the label is gone: nothing is written into it
}

TEST_F(SceneExtensionMethodsTest, ParticleControllerReportsTheEndOnce) {
    Node& node = Node::Create("Coins");
    ParticleEffect& effect = node.AddComponent<ParticleEffect>();
    effect.duration = 0.5;
    effect.loop = true;
    ParticleController& controller = node.AddComponent<ParticleController>();
    int ended = 0;
    controller.endCallback.push_back([&] { ++ended; });
    // Looping has to be off for the effect to end at all, since the end is what the callbacks wait
    // for.
    Step(0.016);  // Start: looping goes off
    EXPECT_FALSE(effect.loop);
    effect.Play();
    // 0.4 seconds is short of the 0.5 duration; the next 0.2 passes it. The further second shows
    // that the callback is not repeated.
    Advance(0.4);
    EXPECT_EQ(ended, 0);
    Advance(0.2);
    EXPECT_EQ(ended, 1);
    Advance(1.0);
    EXPECT_EQ(ended, 1);
}

}  // namespace
}  // namespace tolvaro
