/*
 * Checks that CallOnce gives a callable whose copies share one action and one run, that the
 * action's captures are released afterwards, and that a null action is accepted.
 */
#include "core/CallOnce.h"

#include <gtest/gtest.h>

#include <memory>

namespace tolvaro {
namespace {

TEST(CallOnceTest, TheFirstCallOfAnyCopyRunsTheActionAndLetsItGo) {
    int runs = 0;
    auto held = std::make_shared<int>(7);
    std::function<void()> once = CallOnce([&runs, held] { ++runs; });
    std::function<void()> copy = once;
    // One owner is `held`, the other the action's capture. The copy adds none, as both wrappers
    // share the action.
    EXPECT_EQ(held.use_count(), 2);
    copy();
    once();
    copy();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(held.use_count(), 1) << "what the action held is let go of after its run";

    CallOnce(nullptr)();  // nothing to run
}

TEST(CallOnceTest, AnActionThatCallsItselfAgainRunsOnce) {
    int runs = 0;
    std::function<void()> once;
    // Captured by reference, so the action re-enters the very wrapper that is running it. The run
    // must be marked before the action starts, or this would recurse without end.
    once = CallOnce([&] {
        ++runs;
        once();
    });
    once();
    EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace tolvaro
