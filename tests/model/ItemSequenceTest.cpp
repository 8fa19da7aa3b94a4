/*
 * Checks ItemSequence and RewardSequence, which hand list elements to a callback one at a time and
 * move on when the callback's continuation is called. The continuation may run inside the callback
 * or be kept for later. The finish callback runs once after the last element has continued, and
 * not at all if the walk is left hanging.
 */
#include "model/ItemSequence.h"

#include <gtest/gtest.h>

#include <string>

namespace tolvaro {
namespace {

// The ids 1 to 3 let a test record the visiting order as a string such as "123".
std::vector<Reward> ThreeRewards() {
    std::vector<Reward> rewards(3);
    for (int i = 0; i < 3; ++i)
        rewards[i].id = i + 1;
    return rewards;
}

TEST(ItemSequenceTest, ImmediateContinuationRunsInOrderThenFinishesOnce) {
    std::string order;
    int finished = 0;
    RewardSequence::Start(
        ThreeRewards(),
        [&](const Reward& r, auto next) {
            order += std::to_string(r.id);
            next();
        },
        [&] { ++finished; });
    EXPECT_EQ(order, "123");
    EXPECT_EQ(finished, 1);
}

TEST(ItemSequenceTest, DeferredContinuationResumesAndExtraCallsAreIgnored) {
    std::vector<RewardSequence::Continuation> pending;
    std::string order;
    int finished = 0;
    auto seq = RewardSequence::Start(
        ThreeRewards(),
        [&](const Reward& r, auto next) {
            order += std::to_string(r.id);
            pending.push_back(next);
        },
        [&] { ++finished; });
    // Start has visited the first reward and then waits, since its continuation is stored and not
    // yet called.
    EXPECT_EQ(order, "1");
    pending[0]();
    pending[0]();  // a second call of the same continuation does nothing
    // The repeated call must not skip ahead: with it counted, reward 3 would already be here and
    // the order would be "123".
    EXPECT_EQ(order, "12");
    pending[1]();
    pending[2]();
    EXPECT_EQ(order, "123");
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(seq->Finished());
}

TEST(ItemSequenceTest, StoppedWalkAndEmptyInputs) {
    int calls = 0, finished = 0;
    ItemSequence::Start(
        std::vector<Item>(3, Item::ITEM_SHIELD), [&](const Item&, auto) { ++calls; },
        [&] { ++finished; });
    // The callback drops its continuation, so the second shield is not reached and the finish
    // callback does not run.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(finished, 0);

    ItemSequence::Start(
        std::optional<std::vector<Item>>{}, [&](const Item&, auto) { ++calls; },
        [&] { ++finished; });
    // An unset list and a null item callback both go straight to the finish callback, adding one
    // each, which gives the 2 below.
    ItemSequence::Start(std::vector<Item>(2), nullptr, [&] { ++finished; });
    ItemSequence::Start(std::vector<Item>{}, nullptr, nullptr);  // no callback: nothing to run
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(finished, 2);
}

TEST(ItemSequenceTest, LongListDoesNotGrowTheStack) {
    // A chain of nested calls would need about a million frames here and overflow.
    const size_t n = 1'000'000;
    size_t seen = 0;
    bool finished = false;
    // Each continuation is called from inside its own callback, the case in which a naive walk
    // would recurse once per item.
    ItemSequence::Start(
        std::vector<Item>(n), [&](const Item&, auto next) { ++seen, next(); },
        [&] { finished = true; });
    EXPECT_EQ(seen, n);
    EXPECT_TRUE(finished);
}

}  // namespace
}  // namespace tolvaro
