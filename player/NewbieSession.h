#pragma once

#include <string>

#include "engine/Engine.h"
#include "engine/Routine.h"
#include "player/Part.h"

namespace tolvaro::player {

// The short run of a player who has just been created: the guest login, then the guides as
// the player meets them from the island the game opens on (the welcome, the house, the star
// counter, the name, the way to the slot and the first spin). The engine is told to quit once
// the run is over (1 when it gave up).
class NewbieSession {
  public:
    NewbieSession();
    ~NewbieSession();
    NewbieSession(const NewbieSession&) = delete;
    NewbieSession& operator=(const NewbieSession&) = delete;

    bool Done() const { return _guides.Ended(); }
    // The run's name while it did not play to its end; empty once it did.
    std::string Unfinished() const;

  private:
    void EndOfFrame();

    Part _guides{"ScriptedNewbieGuides"};
    RoutineOwner _routines;
    Engine::HookId _hook = 0;
    bool _quitting = false;
};

}  // namespace tolvaro::player
