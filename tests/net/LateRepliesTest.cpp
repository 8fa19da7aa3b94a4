/*
 * Checks how long LateReplies keeps waiting for a reply whose request has timed out: until it is
 * settled, until its window passes or until its owner is gone. Time moves only through Advance, so
 * the windows pass without real waiting.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "net/LateReplies.h"
#include "support/CapturedLog.h"
#include "support/EngineTest.h"

namespace tolvaro {
namespace {

using LateRepliesTest = testing::EngineTest;

TEST_F(LateRepliesTest, AWaitSettlesOnceAndEndsWithALogLineWhenItsWindowPasses) {
    LateReplies<std::string> waits;
    waits.Hold("cards a", nullptr);
    waits.Hold("gift b", nullptr);
    EXPECT_TRUE(waits.Holds("cards a"));
    EXPECT_TRUE(waits.Settle("cards a"));
    EXPECT_FALSE(waits.Settle("cards a")) << "a reply is applied once";
    EXPECT_FALSE(waits.Holds("cards a"));
    testing::CapturedLog log;
    // Just past the window. Only the gift wait is still held by then, so only it may be logged.
    Advance(LateReplies<std::string>::kWindowSeconds + 0.1);
    EXPECT_TRUE(waits.Empty());
    EXPECT_TRUE(log.Holds("the request for gift b had no reply after its time-out"));
    EXPECT_FALSE(log.Holds("cards a")) << "a settled wait ends silently";
}

TEST_F(LateRepliesTest, HoldingAKeyAgainStartsItsWindowAfresh) {
    LateReplies<int64_t> waits;
    waits.Hold(7, nullptr);
    Advance(LateReplies<int64_t>::kWindowSeconds - 1);
    waits.Hold(7, nullptr);
    // This is one second past the end of the first window but only two into the second, so the key
    // is held only if the second Hold restarted the count.
    Advance(2);
    EXPECT_TRUE(waits.Holds(7));
    Advance(LateReplies<int64_t>::kWindowSeconds);
    EXPECT_FALSE(waits.Holds(7));
}

TEST_F(LateRepliesTest, AWaitGoneWithItsOwnerLeavesNoTimerBehind) {
    {
        // The inner scope destroys the waits while their window is still open, before time moves
        // on.
        LateReplies<int64_t> waits;
        waits.Hold(3, nullptr);
    }
    Advance(LateReplies<int64_t>::kWindowSeconds + 1);  // a stray timer would reach freed memory
    SUCCEED();
}

}  // namespace
}  // namespace tolvaro
