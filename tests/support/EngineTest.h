#pragma once

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "support/TestIsolation.h"

namespace tolvaro::testing {

// Base fixture for tests on the driven clock: every case starts from a reset engine and ends
// with every service released while the fixture's own members still live.
class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override { Engine::Instance().Reset(); }
    void TearDown() override { ResetProcessState(); }

    static void Step(double seconds) { Engine::Instance().Step(seconds); }
    static void Advance(double seconds, double frame = 1.0 / 60.0) {
        Engine::Instance().Advance(seconds, frame);
    }
};

}  // namespace tolvaro::testing
