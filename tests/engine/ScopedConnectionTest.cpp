/*
 * Checks that a callback is no longer called once the object tying it to its owner has ended. A
 * CallbackGuard wraps plain functions, while a ScopedConnection holds one listener of a UIEvent.
 * The tests end that tie at different moments, even in the middle of an Invoke, and a trace or a
 * counter shows which callbacks still ran.
 */
#include "engine/ScopedConnection.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/UIEvent.h"

namespace tolvaro {
namespace {

using Trace = std::vector<std::string>;

TEST(CallbackGuardTest, GuardedCallbacksRunOnlyWhileTheGuardIsConnected) {
    Trace trace;
    std::function<void(int)> kept, keptWithGone;
    {
        CallbackGuard guard;
        std::function<void(int)> now =
            guard.Guard([&](int v) { trace.push_back(std::to_string(v)); });
        kept = guard.Guard([&](int v) { trace.push_back("kept " + std::to_string(v)); });
        // The second function runs in place of the first once the guard is gone: the call with 2
        // logs "taken over", the call with 4 logs "let go", while kept(3) logs nothing.
        keptWithGone = guard.Guard([&](int) { trace.push_back("taken over"); },
                                   [&] { trace.push_back("let go"); });
        now(1);
        keptWithGone(2);
    }  // the owner goes
    kept(3);
    keptWithGone(4);
    EXPECT_EQ(trace, (Trace{"1", "taken over", "let go"}));

    CallbackGuard guard;
    auto before = guard.Guard([&] { trace.push_back("before"); });
    // Disconnect is final for this guard: a callback wrapped earlier and one wrapped afterwards
    // both stay silent, so the trace keeps its three entries.
    guard.Disconnect();
    auto after = guard.Guard([&] { trace.push_back("after"); });
    before();
    after();
    EXPECT_FALSE(guard.Connected());
    EXPECT_EQ(trace.size(), 3u);
}

TEST(UIEventTest, ConnectedListenersEndWithTheirConnectionWhicheverGoesFirst) {
    Trace trace;
    ScopedConnection outlives;
    {
        UIEvent<int> event;
        event.AddListener([&](int v) { trace.push_back("widget " + std::to_string(v)); });
        ScopedConnection scoped =
            event.Connect([&](int v) { trace.push_back("scoped " + std::to_string(v)); });
        outlives = event.Connect([&](int) { trace.push_back("outlives"); });
        event.Invoke(1);
        scoped.Disconnect();
        event.Invoke(2);
        // The widget listener and outlives are left; only scoped was ended.
        EXPECT_EQ(event.ListenerCount(), 2u);
    }
    outlives.Disconnect();  // the event went first: nothing to end
    EXPECT_EQ(trace, (Trace{"widget 1", "scoped 1", "outlives", "widget 2", "outlives"}));
}

TEST(UIEventTest, AListenerEndedDuringAnInvocationIsNotCalledLaterInIt) {
    UIEvent<> event;
    Trace trace;
    auto owner = std::make_unique<ScopedConnection>();
    // The first listener destroys the owner of the second, as a screen closed by a tap would.
    event.AddListener([&] {
        trace.push_back("first");
        owner.reset();
    });
    *owner = event.Connect([&] { trace.push_back("second"); });
    // One that ends itself on its first call.
    auto self = std::make_shared<ScopedConnection>();
    *self = event.Connect([&, self] {
        trace.push_back("once");
        // The lambda holds its own share of the connection it is ending.
        self->Disconnect();
    });
    event.Invoke();
    // This round reaches only the first listener, whose owner.reset() now has nothing left to
    // destroy.
    event.Invoke();
    EXPECT_EQ(trace, (Trace{"first", "once", "first"}));
    EXPECT_EQ(event.ListenerCount(), 1u);
}

TEST(UIEventTest, ACopiedWidgetStartsWithoutTheOriginalsListeners) {
    UIEvent<> event;
    int calls = 0;
    ScopedConnection connection = event.Connect([&] { ++calls; });
    UIEvent<> copy(event);
    copy.Invoke();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(copy.ListenerCount(), 0u);
    event.Invoke();
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace tolvaro
