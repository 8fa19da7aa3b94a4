#pragma once

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Routine.h"
#include "player/ConnectionNotices.h"
#include "player/Part.h"
#include "player/PartList.h"
#include "player/PartOutcome.h"
#include "player/ShownTexts.h"

namespace tolvaro::player {

// A short run of its own, for a player whose state the main session never meets (one just
// created, one back at an island the main session does not reach): its parts play one after
// another from the login on, and the engine is told to quit once the last has ended (1 when a
// part did not finish). A part that gives up ends the run there, since the next ones start
// from where it should have left the player.
class ShortRun {
  public:
    // `who` names the run in its last transcript line ("the new player's session").
    ShortRun(std::string who, std::vector<PartEntry> parts);
    ~ShortRun();
    ShortRun(const ShortRun&) = delete;
    ShortRun& operator=(const ShortRun&) = delete;

    bool Done() const { return _over; }
    // The parts that did not play to their end (the one that gave up and those after it), as
    // one line; empty once every part finished.
    std::string Unfinished() const;
    // How each part ended; those after the one that gave up were never reached.
    std::vector<PartOutcome> Outcomes() const;
    // Why the run ended before its parts could play, empty when it did not.
    const std::string& Cause() const { return _cause; }

  private:
    Routine Play();
    void EndOfFrame();

    std::string _who;
    Parts _parts;
    bool _over = false;
    RoutineOwner _routines;
    Engine::HookId _hook = 0;
    bool _quitting = false;
    ConnectionNotices _notices;
    ShownTexts _texts;
    std::string _cause;
};

}  // namespace tolvaro::player
