#include "engine/Engine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/Node.h"
#include "engine/Time.h"
#include "engine/Timer.h"
#include "support/EngineTest.h"

namespace tolvaro {
namespace {

using testing::EngineTest;

class EngineLoopTest : public EngineTest {};

TEST_F(EngineLoopTest, FramePhasesRunInOrder) {
    std::vector<std::string> order;
    auto& engine = Engine::Instance();
    engine.AddHook(Engine::Phase::EndOfFrame, [&] { order.push_back("end"); });
    engine.AddHook(Engine::Phase::Timers, [&] { order.push_back("timers"); });
    engine.AddHook(Engine::Phase::FixedUpdate, [&] { order.push_back("fixed"); });
    engine.AddHook(Engine::Phase::Update, [&] { order.push_back("update"); });
    engine.Post([&] { order.push_back("posted"); });
    Step(0.02);
    EXPECT_EQ(order, (std::vector<std::string>{"posted", "update", "fixed", "timers", "end"}));
}

TEST_F(EngineLoopTest, FixedStepsFollowElapsedTime) {
    struct Case {
        std::vector<double> frames;
        int fixedSteps;
    };
    const Case cases[] = {
        {{0.01}, 0},
        {{0.01, 0.01}, 1},
        {{0.02}, 1},
        {{0.1}, 5},
        {std::vector<double>(50, 0.02), 50},
        {{1.0 / 60, 1.0 / 60, 1.0 / 60}, 2},
    };
    for (const auto& c : cases) {
        Engine::Instance().Reset();
        int fixed = 0;
        Engine::Instance().AddHook(Engine::Phase::FixedUpdate, [&] { ++fixed; });
        for (double f : c.frames)
            Step(f);
        EXPECT_EQ(fixed, c.fixedSteps) << "frames: " << c.frames.size();
    }
}

TEST_F(EngineLoopTest, ClocksAdvanceWithSteps) {
    Engine::Instance().SetUtcNowMs(1'700'000'000'000);
    Advance(3.5, 0.5);
    EXPECT_DOUBLE_EQ(Time::time(), 3.5);
    EXPECT_EQ(Time::monotonicMs(), 3500);
    EXPECT_EQ(Time::nowMs(), 1'700'000'003'500);
    EXPECT_EQ(Time::frameCount(), 7);
    EXPECT_DOUBLE_EQ(Time::deltaTime(), 0.5);
}

TEST_F(EngineLoopTest, HookRemovedDuringFrameDoesNotRunAgain) {
    auto& engine = Engine::Instance();
    int a = 0, b = 0;
    Engine::HookId second = 0;
    engine.AddHook(Engine::Phase::Update, [&] {
        ++a;
        engine.RemoveHook(second);
    });
    second = engine.AddHook(Engine::Phase::Update, [&] { ++b; });
    Step(0.02);
    Step(0.02);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 0);
}

TEST_F(EngineLoopTest, TasksPostedFromOtherThreadsRunOnceOnTheNextFrame) {
    int ran = 0;  // only touched on this thread, inside Step
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&ran] {
            for (int i = 0; i < 100; ++i)
                Engine::Instance().Post([&ran] { ++ran; });
        });
    }
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(ran, 0);
    Step(0.01);
    EXPECT_EQ(ran, 400);
    Step(0.01);
    EXPECT_EQ(ran, 400);
}

TEST_F(EngineLoopTest, WorkHandedOverNowRunsBetweenFramesOfTheRunningLoop) {
    auto& engine = Engine::Instance();
    engine.SetTargetFrameRate(1);  // a second between frames: the hand-over must not wait for one
    std::thread worker;
    bool inFrame = true;
    int64_t frames = -1;
    engine.AddHook(Engine::Phase::EndOfFrame, [&] {
        if (worker.joinable())
            return;
        worker = std::thread([&] {
            Engine::Instance().PostNow([&] {
                inFrame = Engine::Instance().InFrame();
                frames = Engine::Instance().FrameCount();
                Engine::Instance().Quit();
            });
        });
    });
    engine.Run();
    worker.join();
    engine.SetTargetFrameRate(60);
    EXPECT_FALSE(inFrame);
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(engine.FrameCount(), 1);
}

TEST_F(EngineLoopTest, WorkHandedOverNowRunsAtTheNextStepWithoutTheLoop) {
    int ran = 0;
    std::thread([&ran] { Engine::Instance().PostNow([&ran] { ++ran; }); }).join();
    EXPECT_EQ(ran, 0);
    Step(0.01);
    EXPECT_EQ(ran, 1);
}

class TimerTest : public EngineTest {};

TEST_F(TimerTest, DelayFiresOnceWhenDue) {
    int fired = 0;
    TimerHandle timer = Timer::Delay(1.0, [&] { ++fired; });
    Advance(0.99, 0.01);
    EXPECT_EQ(fired, 0);
    Advance(0.02, 0.01);
    EXPECT_EQ(fired, 1);
    Advance(5.0, 0.1);
    EXPECT_EQ(fired, 1);
}

TEST_F(TimerTest, ZeroDelayNeverFiresInsideTheCall) {
    int fired = 0;
    TimerHandle timer = Timer::Delay(0, [&] { ++fired; });
    Timer::Post(0, [&] { ++fired; });
    EXPECT_EQ(fired, 0);
    Step(0);
    EXPECT_EQ(fired, 2);
}

// The handle is the timer's lifetime: an owner that keeps it is never called once it is gone,
// and a new timer on the same handle replaces the old one.
TEST_F(TimerTest, ADestroyedOrReplacedHandleCancelsItsTimer) {
    int first = 0, second = 0, kept = 0;
    {
        TimerHandle scoped = Timer::Delay(0.5, [&] { ++first; });
        EXPECT_TRUE(scoped.IsActive());
    }
    TimerHandle replaced = Timer::Delay(0.5, [&] { ++first; });
    replaced = Timer::Delay(0.5, [&] { ++second; });
    TimerHandle moved = std::move(replaced);
    TimerHandles group;
    group += Timer::Repeat(0.1, [&] { ++kept; });
    group += Timer::Delay(0.05, [] {});
    Advance(1.0, 0.05);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(moved.IsActive());  // fired
    EXPECT_GT(kept, 0);
    group += Timer::Delay(1.0, [] {});
    EXPECT_EQ(group.size(), 2u);  // the one that fired is dropped
    const int before = kept;
    group.Clear();
    Advance(1.0, 0.05);
    EXPECT_EQ(kept, before);
}

TEST_F(TimerTest, CancelledTimerDoesNotFire) {
    int fired = 0;
    TimerHandle handle = Timer::Delay(0.5, [&] { ++fired; });
    EXPECT_TRUE(handle.IsActive());
    handle.Cancel();
    EXPECT_FALSE(handle.IsActive());
    Advance(1.0);
    EXPECT_EQ(fired, 0);
}

TEST_F(TimerTest, RepeatCountsAndTimerAddedInCallbackWaits) {
    int ticks = 0, nested = 0;
    TimerHandle timer = Timer::Repeat(
        0.25,
        [&] {
            ++ticks;
            Timer::Post(0, [&] { ++nested; });
        },
        3);
    Advance(0.25, 0.25);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(nested, 0);
    Advance(2.0, 0.25);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(nested, 3);
}

// A callback runs to its end though it drops its own handle or empties the queue, and a timer
// it cancels in the same frame does not fire after it.
TEST_F(TimerTest, ACallbackOutlivesItsDroppedTimerAndCancelsLaterOnes) {
    TimerHandle later;
    std::vector<std::string> heard;
    auto name = std::make_shared<std::string>("own");
    TimerHandle own;
    own = Timer::Delay(0.1, [&, name] {
        own = {};
        later.Cancel();
        heard.push_back(*name);
    });
    later = Timer::Delay(0.1, [&] { heard.push_back("later"); });
    TimerHandle clearing = Timer::Delay(0.2, [&, name] {
        Timer::Clear();
        heard.push_back(*name + " again");
    });
    TimerHandle cleared = Timer::Delay(0.2, [&] { heard.push_back("cleared"); });
    Advance(0.5, 0.05);
    EXPECT_EQ(heard, (std::vector<std::string>{"own", "own again"}));
}

TEST_F(TimerTest, ResetDropsPendingTimers) {
    int fired = 0;
    TimerHandle timer = Timer::Delay(0.1, [&] { ++fired; });
    Timer::Post(0.1, [&] { ++fired; });
    Engine::Instance().Reset();
    Advance(1.0);
    EXPECT_EQ(fired, 0);
}

struct QuitListener : Component {
    int* heard;
    explicit QuitListener(int* h) : heard(h) {}
    void OnApplicationQuit() override { ++*heard; }
};

TEST_F(EngineLoopTest, ComponentsHearTheQuitOnceAtTheEndOfItsFrame) {
    int active = 0;
    int disabled = 0;
    int hidden = 0;
    Node& a = Node::Create("a");
    a.AddComponent<QuitListener>(&active);
    Node& d = Node::Create("d");
    d.AddComponent<QuitListener>(&disabled).SetEnabled(false);
    Node& h = Node::Create("h");
    h.AddComponent<QuitListener>(&hidden);
    h.SetActive(false);
    int heardDuringFrame = -1;
    Engine::Instance().AddHook(Engine::Phase::Update, [&] {
        Engine::Instance().Quit(3);
        heardDuringFrame = active;
    });
    Step(0.02);
    EXPECT_EQ(heardDuringFrame, 0);
    EXPECT_EQ(active, 1);
    EXPECT_EQ(disabled, 1);
    EXPECT_EQ(hidden, 0);  // inactive in the hierarchy
    Engine::Instance().Quit(3);
    Step(0.02);
    EXPECT_EQ(active, 1);

    // Outside a frame the quit is heard at once.
    Engine::Instance().Reset();
    int outside = 0;
    Node::Create("o").AddComponent<QuitListener>(&outside);
    Engine::Instance().Quit(0);
    EXPECT_EQ(outside, 1);
}

}  // namespace
}  // namespace tolvaro
