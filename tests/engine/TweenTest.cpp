/*
 * Starts tweens, steps the fixture's engine clock by chosen amounts, then reads the tweened
 * values, the completion counters and the shared count of active tweens. The key passed first to a
 * tween groups it, so one kill can end several; node tweens are grouped under their node. The
 * easing curves are checked on their own, without the engine.
 */
#include "engine/Tween.h"

#include <gtest/gtest.h>

#include "engine/Node.h"
#include "engine/ui/NodeTweens.h"
#include "support/EngineTest.h"

namespace tolvaro {
namespace {

class TweenTest : public testing::EngineTest {};

TEST_F(TweenTest, MovesFromStartToEndOnTheEngineClockAndCompletesOnce) {
    double value = -1;
    int done = 0;
    // With value starting at -1, outside the 0 to 10 range, reading 0 before the first step shows
    // that creating the tween applies its start value at once.
    Tween::To(
        this, 0, 10, 1.0, [&](double v) { value = v; }, Ease::Linear, [&] { ++done; });
    EXPECT_EQ(value, 0);
    Step(0.25);
    EXPECT_NEAR(value, 2.5, 1e-9);
    Step(0.5);
    EXPECT_NEAR(value, 7.5, 1e-9);
    Step(0.25);
    EXPECT_EQ(value, 10);
    EXPECT_EQ(done, 1);
    Step(1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Tween::ActiveCount(), 0u);
}

TEST_F(TweenTest, KillByTargetStopsOrCompletes) {
    int a = 0, b = 0, other = 0;
    double va = 0, vb = 0;
    int keyA = 0, keyB = 0;
    Tween::To(
        &keyA, 0, 1, 1, [&](double v) { va = v; }, Ease::OutQuad, [&] { ++a; });
    // This one has an empty setter but shares the key, so the kill below counts 2.
    Tween::To(&keyA, 0, 1, 1, {}, Ease::Linear, [&] { ++a; });
    Tween::To(
        &keyB, 0, 5, 1, [&](double v) { vb = v; }, Ease::Linear, [&] { ++b; });
    auto h = Tween::To(&keyB, 0, 1, 1, {}, Ease::Linear, [&] { ++other; });
    Step(0.5);
    EXPECT_EQ(Tween::Kill(&keyA), 2);
    EXPECT_EQ(a, 0);
    double frozen = va;
    // Completing moves vb from 2.5 straight to 5 and runs the callbacks of both tweens.
    EXPECT_EQ(Tween::Kill(&keyB, true), 2);
    EXPECT_EQ(vb, 5);
    EXPECT_EQ(b, 1);
    EXPECT_FALSE(h.IsActive());
    Step(1);
    EXPECT_EQ(va, frozen);
    EXPECT_EQ(Tween::Kill(&keyA), 0);
}

TEST_F(TweenTest, NodeTweensMoveTheirPropertyAndEndWithTheirNode) {
    Node& node = Node::Create("Coin");
    auto& group = node.AddComponent<CanvasGroup>();
    int done = 0;
    DOScale(node, 2, 0.5, Ease::Linear, [&] { ++done; });
    DOLocalMove(node, {100, 50, 0}, 1.0);
    DOFade(group, 0, 1.0);
    Step(0.25);
    // A quarter second in, scale is halfway from 1 to 2, x a quarter of 100 and alpha a quarter of
    // the way from 1 to 0.
    EXPECT_NEAR(node.transform().scale.x, 1.5, 1e-5);
    EXPECT_NEAR(node.transform().position.x, 25, 1e-4);
    EXPECT_NEAR(group.alpha, 0.75, 1e-5);
    Step(0.25);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(node.transform().scale.x, 2);

    // The scale tween has finished, leaving the move and the fade.
    EXPECT_EQ(Tween::Kill(&node), 2) << "grouped under the node";
    Node& other = Node::Create("Other");
    int otherDone = 0;
    DOScale(other, 3, 1.0, Ease::Linear, [&] { ++otherDone; });
    Node::Destroy(other);
    Step(0.1);
    // This runs past the full second, so a surviving tween would have completed.
    Step(2);
    EXPECT_EQ(otherDone, 0);
    EXPECT_EQ(Tween::ActiveCount(), 0u);
}

TEST(Ease, EndsAreFixed) {
    for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic,
                   Ease::OutCubic, Ease::InOutCubic, Ease::InBack, Ease::OutBack}) {
        EXPECT_NEAR(Evaluate(e, 0), 0, 1e-9);
        EXPECT_NEAR(Evaluate(e, 1), 1, 1e-9);
    }
    EXPECT_GT(Evaluate(Ease::OutBack, 0.8), 1.0);  // overshoots before settling
}

}  // namespace
}  // namespace tolvaro
