/*
 * Covers starting, replacing and stopping routines by name, and their end with the provider. Each
 * test job waits some frames, notes its name in "done" and tells the provider that it has
 * finished, so "done" shows which jobs ran to the end and in what order.
 */
#include "core/RoutineProvider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/EngineTest.h"

namespace tolvaro {
namespace {

using testing::EngineTest;

class RoutineProviderTest : public EngineTest {
  protected:
    // The name is taken by value because the coroutine outlives the call that started it; a
    // reference could dangle after the wait.
    Routine Job(std::string name, int frames) {
        co_await WaitForFrames(frames);
        done.push_back(name);
        RoutineProvider::Instance().OnRoutineFinish(name);
    }
    std::vector<std::string> done;
};

TEST_F(RoutineProviderTest, NamedRoutinesReplaceOneAnother) {
    auto& provider = RoutineProvider::Instance();
    RoutineHandle first = provider.StartRoutine("version", Job("version", 2));
    RoutineHandle second = provider.StartRoutine("version", Job("version", 3));
    EXPECT_FALSE(first.IsRunning());
    EXPECT_TRUE(provider.IsRunning("version"));
    provider.StartRoutine("bundle", Job("bundle", 1));
    provider.StopRoutine("nothing");  // unknown name: nothing happens
    // About six frames pass, enough for every job here. "bundle" waits one frame and "version"
    // three, which gives the order below.
    Advance(0.1, 0.016);
    EXPECT_EQ(done, (std::vector<std::string>{"bundle", "version"}));
    EXPECT_FALSE(provider.IsRunning("version"));

    provider.StartRoutine("cancelled", Job("cancelled", 1));
    provider.StopRoutine("cancelled");
    provider.StartRoutineWithoutName(Job("icon", 1));
    Advance(0.1, 0.016);
    EXPECT_EQ(done.back(), "icon");
    EXPECT_EQ(std::count(done.begin(), done.end(), "cancelled"), 0);
}

TEST_F(RoutineProviderTest, RoutinesEndWithTheProvider) {
    RoutineHandle job = RoutineProvider::Instance().StartRoutine("long", Job("long", 5));
    RoutineProvider::DestroySelf();
    // Some twelve frames, well past the five the job would need.
    Advance(0.2, 0.016);
    EXPECT_FALSE(job.IsRunning());
    EXPECT_TRUE(done.empty());
}

}  // namespace
}  // namespace tolvaro
