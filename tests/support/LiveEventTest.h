#pragma once

#include "app/EventGameWiring.h"
#include "app/EventWiring.h"
#include "events/ActivityFactory.h"
#include "events/ActivityManager.h"
#include "support/LiveNetTest.h"
#include "ui/UIManager.h"

namespace tolvaro::testing {

// A guest's live events against the local server, wired as the client wires them; the events
// and their screens go with the test.
class LiveEventTest : public LiveNetTest {
  protected:
    // `gameEvents`: the large event games too, which the registry makes through the game wiring.
    explicit LiveEventTest(bool gameEvents = false) : _gameEvents(gameEvents) {}

    void SetUp() override {
        LiveNetTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        InstallEventWiring();
        if (_gameEvents)
            InstallEventGameWiring();
    }
    void TearDown() override {
        UIManager::DestroySelf();
        ActivityManager::Release();
        if (_gameEvents)
            ClearActivityMakers();
        LiveNetTest::TearDown();
    }

  private:
    const bool _gameEvents;
};

class LiveEventGameTest : public LiveEventTest {
  protected:
    LiveEventGameTest() : LiveEventTest(true) {}
};

}  // namespace tolvaro::testing
