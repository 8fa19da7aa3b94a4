/*
 * Checks the two kinds of handler EventManager keeps: request callbacks, found by id and used up
 * by their first response, and push handlers, found by event name and kept until removed. Dispose
 * drops both.
 */
#include <gtest/gtest.h>
#include <boost/json.hpp>

#include "net/EventManager.h"

namespace tolvaro::pomelo {
namespace {

TEST(PomeloEventManager, AResponseEndsItsRequestOnce) {
    EventManager events;
    int calls = 0;
    events.AddCallBack(7, [&](uint32_t id, const boost::json::value&) {
        EXPECT_EQ(id, 7u);
        ++calls;
        // A handler that registers again for its own id, e.g. a retry, gets a fresh entry.
        EXPECT_FALSE(events.HasCallBack(7));
    });
    EXPECT_TRUE(events.InvokeCallBack(7, boost::json::object()));
    EXPECT_FALSE(events.InvokeCallBack(7, boost::json::object()));
    EXPECT_EQ(calls, 1);
    // The entry is already gone while the callback runs, and nothing is left behind afterwards.
    EXPECT_EQ(events.PendingCount(), 0u);
}

TEST(PomeloEventManager, PushHandlersRunInOrderAndMayRemoveThemselves) {
    EventManager events;
    std::vector<int> order;
    // Declared before the handler is added, because the lambda captures it by reference and reads
    // the id after AddOnEvent has returned it.
    EventManager::HandlerId first = 0;
    first = events.AddOnEvent("onProtocol", [&](const boost::json::value&) {
        order.push_back(1);
        events.RemoveOnEvent("onProtocol", first);
    });
    events.AddOnEvent("onProtocol", [&](const boost::json::value&) { order.push_back(2); });
    events.AddOnEvent("other", [&](const boost::json::value&) { order.push_back(9); });
    events.InvokeOnEvent("onProtocol", boost::json::object());
    events.InvokeOnEvent("onProtocol", boost::json::object());
    // The first push runs 1 and then 2, although 1 removes itself in between; the second push
    // finds 2 alone. The handler for "other" would have added a 9.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 2}));
}

TEST(PomeloEventManager, DisposeForgetsWithoutCalling) {
    EventManager events;
    bool called = false;
    events.AddCallBack(1, [&](uint32_t, const boost::json::value&) { called = true; });
    events.AddOnEvent("r", [&](const boost::json::value&) { called = true; });
    events.Dispose();
    // After Dispose a late response finds no entry and reports false, and a late push is simply
    // ignored.
    EXPECT_FALSE(events.InvokeCallBack(1, boost::json::object()));
    events.InvokeOnEvent("r", boost::json::object());
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace tolvaro::pomelo
