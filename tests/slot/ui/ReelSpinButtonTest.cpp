#include "slot/ui/ReelSpinButton.h"

#include <gtest/gtest.h>

#include "engine/ui/Animator.h"
#include "slot/ui/SpinButton.h"
#include "support/EngineTest.h"
#include "viking/VikingSpinButton.h"

namespace tolvaro {
namespace {

using ReelSpinButtonTest = testing::EngineTest;

// The main slot's button sends "stop_auto" on every stop, so that its animator leaves the auto
// state whatever it played since; the viking button sends each trigger only when it changes.
TEST_F(ReelSpinButtonTest, StoppingAutoSpinTwiceResendsTheTriggerOnlyOnTheMainSlot) {
    struct Case {
        const char* name;
        ReelSpinButton* (*make)(Node&);
        bool resent;
    };
    const Case cases[] = {
        {"main slot", [](Node& n) -> ReelSpinButton* { return &n.AddComponent<SpinButton>(); },
         true},
        {"viking", [](Node& n) -> ReelSpinButton* { return &n.AddComponent<VikingSpinButton>(); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node& node = Node::Create(c.name);
        ReelSpinButton* button = c.make(node);
        Animator& animator = Node::Create("Anim", &node).AddComponent<Animator>();
        button->spinAnimator = &animator;
        button->stopAutoSpin();
        EXPECT_TRUE(animator.IsTriggerSet("stop_auto"));
        EXPECT_EQ(button->currentAnim(), "stop_auto");
        animator.ResetTrigger("stop_auto");
        button->stopAutoSpin();
        EXPECT_EQ(animator.IsTriggerSet("stop_auto"), c.resent);
        EXPECT_FALSE(button->isAuto());
        Node::Destroy(node);
    }
}

}  // namespace
}  // namespace tolvaro
