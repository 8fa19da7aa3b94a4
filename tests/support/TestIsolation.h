#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/ScopedConnection.h"
#include "support/TempDataDir.h"

namespace tolvaro::testing {

// Puts back everything a test can leave in the process: every service (through the service
// owner, which also clears the engine's nodes, scenes, timers and hooks), the tables, the
// request sequence numbers, the settings store, the device facts, the sdk stand-ins' records
// and the net manager's defaults. Safe to call any number of times.
void ResetProcessState();

// Connections a test keeps for its whole length (its event-bus listeners); they end when the
// test's process state is reset, before its services go.
ScopedConnections& TestConnections();

// Gives every test a fresh data folder and a clean process, before it starts and after it
// ends, so the unit tests pass as one shuffled process in any order.
class IsolationListener : public ::testing::EmptyTestEventListener {
  public:
    void OnTestStart(const ::testing::TestInfo&) override;
    void OnTestEnd(const ::testing::TestInfo&) override;

  private:
    std::unique_ptr<TempDataDir> _data;
};

}  // namespace tolvaro::testing
