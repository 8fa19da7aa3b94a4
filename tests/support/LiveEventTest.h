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
        // Without the game manager the login feeds the player's state only: the live events
        // take each successful login's records, and join after a relogin, as the game has them.
        LoginManager::services().applyReply = [apply = LoginManager::services().applyReply](
                                                  const QKS2CLogin& r, LoginManager::Reply kind) {
            apply(r, kind);
            if (kind == LoginManager::Reply::Refused)
                return;
            ActivityManager::Instance().init(
                r.activityList, r.activityConfig.value_or(boost::json::object{}),
                r.activityItems.value_or(boost::json::object{}), r.reconnect != 0);
        };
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
