/*
 * Checks that a Delay component hides its node, children included, on its first frame and shows it
 * again once delayTime has passed.
 */
#include "core/Delay.h"

#include <gtest/gtest.h>

#include "engine/Node.h"
#include "support/EngineTest.h"

namespace tolvaro {
namespace {

using testing::EngineTest;

class DelayTest : public EngineTest {};

TEST_F(DelayTest, HidesTheNodeUntilTheDelayHasPassed) {
    Node& popup = Node::Create("Popup");
    Node& glow = Node::Create("Glow", &popup);
    popup.AddComponent<Delay>().delayTime = 0.5f;
    Step(0.1);  // starts: hidden with its children
    EXPECT_FALSE(popup.activeSelf());
    EXPECT_FALSE(glow.activeInHierarchy());
    // No more than 0.4 of the 0.5 seconds has passed here. The node is inactive throughout, so the
    // countdown must not depend on it being active.
    Advance(0.3, 0.1);
    EXPECT_FALSE(popup.activeSelf());
    Advance(0.2, 0.1);
    EXPECT_TRUE(popup.activeSelf());
    EXPECT_TRUE(glow.activeInHierarchy());
    Advance(1.0, 0.1);  // once only
    EXPECT_TRUE(popup.activeSelf());
}

}  // namespace
}  // namespace tolvaro
