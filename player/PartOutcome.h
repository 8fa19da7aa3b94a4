#pragma once

#include <string>
#include <vector>

#include "player/Part.h"

namespace tolvaro::player {

// How one part of a run ended, for the run's last line and its report: finished, or not with
// why (the reason it gave up, or that it never began or never ended).
struct PartOutcome {
    std::string name;
    bool finished = false;
    std::string why;   // empty when finished
    std::string note;  // how a part finished without playing, when it did

    static PartOutcome Of(const Part& part);
    // A part kept as a flag of its owner: done or not.
    static PartOutcome Flag(std::string name, bool done);
    // A flag of something the client shows once per install: when a run before on the same
    // data folder met it, the run finishes it without meeting it again, and says so.
    static PartOutcome OncePerInstall(std::string name, bool done, bool metBefore);
};

// The parts that did not finish, each with its reason, as one line; empty when all finished.
std::string UnfinishedLine(const std::vector<PartOutcome>& outcomes);

}  // namespace tolvaro::player
