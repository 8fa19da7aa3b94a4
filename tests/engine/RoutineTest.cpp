/*
 * Drives coroutine routines with hand-stepped frames and checks when they run, wait, resume and
 * are freed. A test hands a routine to an owner, which runs it at once up to its first wait; after
 * that nothing moves until Step or Advance plays frames. Routines report through a shared trace or
 * through variables passed by reference, so a test can compare the state before and after a given
 * frame. The later tests stop or break a routine midway and check that its frame is destroyed and
 * that nothing behind the wait runs.
 */
#include "engine/Routine.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Time.h"
#include "support/EngineTest.h"

namespace tolvaro {
namespace {

using testing::EngineTest;

class RoutineTest : public EngineTest {
  protected:
    std::vector<std::string> trace;
};

// Sets a flag when the routine's frame is destroyed, so tests see that locals are cleaned up.
struct Guard {
    explicit Guard(bool& f) : flag(f) {}
    ~Guard() { flag = true; }
    bool& flag;
};

// The frame keeps trace as a reference, so the vector has to outlive the routine; the fixture's
// member does.
Routine Seconds(std::vector<std::string>& trace, double s) {
    trace.push_back("start");
    co_await WaitForSeconds(s);
    // to_string gives six decimals, so a time of 0.5 reads "0.500000" and its first four
    // characters are "0.50".
    trace.push_back("after " + std::to_string(Time::time()).substr(0, 4));
}

TEST_F(RoutineTest, WaitForSecondsFollowsTheDrivenClock) {
    RoutineOwner owner;
    auto handle = owner.StartRoutine(Seconds(trace, 0.5));
    EXPECT_EQ(trace, (std::vector<std::string>{"start"}));  // ran up to its first wait at once
    Step(0.2);
    Step(0.2);
    EXPECT_EQ(trace.size(), 1u);
    EXPECT_TRUE(handle.IsRunning());
    Step(0.1);
    EXPECT_EQ(trace, (std::vector<std::string>{"start", "after 0.50"}));
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(Routines::Count(), 0u);
}

TEST_F(RoutineTest, ZeroSecondsWaitsOneFrame) {
    RoutineOwner owner;
    owner.StartRoutine(Seconds(trace, 0));
    EXPECT_EQ(trace.size(), 1u);
    // A frame that adds no time is enough: the zero wait did suspend the routine, but needs no
    // time to pass.
    Step(0);
    EXPECT_EQ(trace.size(), 2u);
}

Routine Frames(int n, int& resumedAtFrame) {
    co_await WaitForFrames(n);
    resumedAtFrame = static_cast<int>(Time::frameCount());
}

TEST_F(RoutineTest, WaitForFramesCountsFrames) {
    struct Case {
        int frames;
        bool startInsideFrame;  // from an update of frame 0 rather than before the first frame
        int resumedInFrame;
    };
    // Started before the first frame, a wait of 3 uses up frames 0, 1 and 2 and resumes in frame
    // 2. Started from an update of frame 0, that frame no longer counts, so a wait of 2 also
    // resumes in frame 2. Counts of 0 and -4 are both expected to resume in frame 0.
    const Case cases[] = {
        {0, false, 0}, {1, false, 0}, {3, false, 2}, {1, true, 1}, {2, true, 2}, {-4, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.frames << (c.startInsideFrame ? " inside" : ""));
        Engine::Instance().Reset();
        RoutineOwner owner;
        int resumed = -1;
        Engine::HookId id = 0;
        if (c.startInsideFrame) {
            // The hook removes itself on its first run, so one routine starts per case. It
            // captures id by reference because AddHook has not yet returned the value when the
            // lambda is made.
            id = Engine::Instance().AddHook(Engine::Phase::Update, [&] {
                owner.StartRoutine(Frames(c.frames, resumed));
                Engine::Instance().RemoveHook(id);
            });
        } else {
            owner.StartRoutine(Frames(c.frames, resumed));
        }
        for (int i = 0; i < 5 && resumed == -1; ++i)
            Step(0.016);
        EXPECT_EQ(resumed, c.resumedInFrame);
    }
}

TEST_F(RoutineTest, WaitUntilChecksEveryFrame) {
    RoutineOwner owner;
    bool ready = false;
    int checks = 0;
    // The lambda's captures live in the closure, not in the routine's frame, so body must stay a
    // named local while the routine can still run.
    auto body = [&]() -> Routine {
        co_await WaitUntil([&] {
            ++checks;
            return ready;
        });
        trace.push_back("ready");
        co_await WaitUntil([] { return true; });  // holds already: no wait
        trace.push_back("no wait");
    };
    owner.StartRoutine(body());
    EXPECT_EQ(checks, 1);
    Step(0.1);
    Step(0.1);
    EXPECT_TRUE(trace.empty());
    ready = true;
    Step(0.1);
    EXPECT_EQ(trace, (std::vector<std::string>{"ready", "no wait"}));
    // One check at the start, two while ready is false and one that finds it true; the second
    // WaitUntil has its own predicate and adds none.
    EXPECT_EQ(checks, 4);
}

TEST_F(RoutineTest, PredicateThatOwnsItsCapturesIsReleasedOnce) {
    auto owned = std::make_shared<int>(0);
    bool ready = false;
    auto body = [&](std::shared_ptr<int> p) -> Routine {
        auto done = [p, &ready] { return ready; };
        co_await WaitUntil(done);
    };
    {
        RoutineOwner owner;
        owner.StartRoutine(body(owned));
        Step(0.1);
        ready = true;
        Step(0.1);
        // The frame's p and the predicate's copy are both gone although the owner still lives,
        // because finishing frees them. A count below the test's own share would mean one was
        // given back twice.
        EXPECT_EQ(owned.use_count(), 1);
    }
    EXPECT_EQ(owned.use_count(), 1);
}

Routine Child(std::vector<std::string>& trace) {
    trace.push_back("child start");
    co_await WaitForFrames(2);
    trace.push_back("child end");
}

Routine Parent(std::vector<std::string>& trace) {
    trace.push_back("parent start");
    co_await Child(trace);
    trace.push_back("parent after child");
    co_await WaitForSeconds(1);
    trace.push_back("parent end");
}

TEST_F(RoutineTest, AwaitedRoutineRunsToItsEndFirst) {
    RoutineOwner owner;
    owner.StartRoutine(Parent(trace));
    EXPECT_EQ(trace, (std::vector<std::string>{"parent start", "child start"}));
    Step(0.1);
    Step(0.1);
    EXPECT_EQ(trace.back(), "parent after child");
    Advance(1.0, 0.1);
    EXPECT_EQ(trace.back(), "parent end");
    EXPECT_EQ(owner.RunningRoutineCount(), 0u);
}

// cleaned turns true when the frame goes, whether by finishing or by being stopped; resumed turns
// true only past the wait. Together they tell the two ends apart.
Routine Guarded(bool& cleaned, bool& resumed) {
    Guard guard(cleaned);
    co_await WaitForFrames(1);
    resumed = true;
}

TEST_F(RoutineTest, StoppedRoutinesNeverResumeAndFreeTheirFrames) {
    for (const char* how : {"owner destroyed", "handle stopped", "stop all", "engine reset"}) {
        SCOPED_TRACE(how);
        bool cleaned = false, resumed = false;
        auto owner = std::make_unique<RoutineOwner>();
        RoutineHandle handle = owner->StartRoutine(Guarded(cleaned, resumed));
        std::string h(how);
        if (h == "owner destroyed")
            owner.reset();
        else if (h == "handle stopped")
            handle.Stop();
        else if (h == "stop all")
            owner->StopAllRoutines();
        else
            Engine::Instance().Reset();
        EXPECT_TRUE(cleaned);
        EXPECT_FALSE(handle.IsRunning());
        Step(0.1);
        Step(0.1);
        EXPECT_FALSE(resumed);
        handle.Stop();  // stopping twice is harmless
    }
}

struct Runner : Component {};

TEST_F(RoutineTest, RoutinesStopWithTheirNodeButNotWithTheirComponent) {
    struct Case {
        const char* how;
        bool stops;
    };
    for (const Case& c :
         {Case{"own node deactivated", true}, Case{"parent deactivated", true},
          Case{"node moved under an inactive parent", true}, Case{"component disabled", false},
          Case{"inactive child deactivated under it", false}}) {
        SCOPED_TRACE(c.how);
        Engine::Instance().Reset();
        Node& parent = Node::Create("Parent");
        Node& node = Node::Create("Node", &parent);
        Node& child = Node::Create("Child", &node);
        Node& hidden = Node::Create("Hidden");
        hidden.SetActive(false);
        Runner& runner = node.AddComponent<Runner>();
        bool cleaned = false, resumed = false;
        RoutineHandle handle = runner.StartRoutine(Guarded(cleaned, resumed));
        std::string how(c.how);
        if (how == "own node deactivated")
            node.SetActive(false);
        else if (how == "parent deactivated")
            parent.SetActive(false);
        else if (how == "node moved under an inactive parent")
            node.SetParent(&hidden);
        else if (how == "component disabled")
            runner.SetEnabled(false);
        else
            child.SetActive(false);
        // Read before any further frame, so cleaned can only come from the stop and not from the
        // routine finishing.
        EXPECT_EQ(cleaned, c.stops);
        EXPECT_EQ(handle.IsRunning(), !c.stops);
        // Coming back does not bring a stopped routine back.
        parent.SetActive(true);
        node.SetActive(true);
        Step(0.1);
        EXPECT_EQ(resumed, !c.stops);
    }
}

TEST_F(RoutineTest, ChildFrameIsFreedWithItsParent) {
    bool cleaned = false, resumed = false;
    auto parent = [&]() -> Routine {
        // Stopping the parent while it waits here has to destroy the awaited frame too, which runs
        // the guard inside Guarded.
        co_await Guarded(cleaned, resumed);
        trace.push_back("never");
    };
    RoutineOwner owner;
    auto handle = owner.StartRoutine(parent());
    handle.Stop();
    EXPECT_TRUE(cleaned);
    Step(0.1);
    EXPECT_FALSE(resumed);
    EXPECT_TRUE(trace.empty());
}

TEST_F(RoutineTest, RoutineThatStopsItselfEndsAtItsNextWait) {
    RoutineOwner owner;
    RoutineHandle self;
    auto body = [&]() -> Routine {
        // This wait lets StartRoutine return and fill self before the body uses it.
        co_await WaitForFrames(1);
        // Called from inside the running body, so the frame can't be freed here: the code runs on
        // to the next wait and ends there.
        self.Stop();
        trace.push_back("ran to the wait");
        co_await WaitForFrames(1);
        trace.push_back("never");
    };
    self = owner.StartRoutine(body());
    Advance(0.5, 0.1);
    EXPECT_EQ(trace, (std::vector<std::string>{"ran to the wait"}));
    EXPECT_EQ(Routines::Count(), 0u);
}

TEST_F(RoutineTest, ExceptionIsLoggedAndEndsTheWholeRoutine) {
    Log::ResetErrorCount();
    auto thrower = []() -> Routine {
        co_await WaitForFrames(1);
        throw std::runtime_error("boom");
    };
    auto parent = [&]() -> Routine {
        co_await thrower();
        trace.push_back("parent went on");
    };
    RoutineOwner owner;
    auto handle = owner.StartRoutine(parent());
    Step(0.1);
    Step(0.1);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(trace.empty());
    // The exception starts in the awaited routine and ends the parent as well, yet counts as one
    // error, not one per level.
    EXPECT_EQ(Log::ErrorCount(), 1);
}

}  // namespace
}  // namespace tolvaro
