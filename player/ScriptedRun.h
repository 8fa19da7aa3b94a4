#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "player/PartOutcome.h"

namespace tolvaro::player {

// A scripted run of the headless client: it plays itself once constructed (after the services
// are installed and before the first scene loads) and tells the engine to quit when it is over
// (1 when a part did not finish).
class ScriptedRun {
  public:
    virtual ~ScriptedRun() = default;
    // True once every part of the run has ended, finished or not.
    virtual bool Done() const = 0;
    // The parts that did not play to their end, as one line for the log; empty once every part
    // finished.
    virtual std::string Unfinished() const = 0;
    // How each part ended, for the run's report.
    virtual std::vector<PartOutcome> Outcomes() const = 0;
    // Why the run ended before its parts could play (the gate refused), empty when it did not.
    virtual std::string Cause() const = 0;
};

// The run a `--session` option names: "main" (the returning player's long session), "newbie"
// (a player who has just been created, led through the first guides) or "returning" (a player
// back at the pets' island who has not met the pet and bet guides, with a wild card to spend);
// null for another name.
std::unique_ptr<ScriptedRun> StartScriptedRun(std::string_view name);

}  // namespace tolvaro::player
