#pragma once

#include <functional>

namespace tolvaro {

// The voyage treasure's steps of the check queues.

// The run left unfinished: the popup asks whether to play on (`then(true)`: the rest of the
// login queue is dropped, the voyage is entered) or give up (`then(false)`: the run is quit and
// the queue goes on). A run that has not begun asks nothing. `then` runs once.
void CheckVoyageArchive(std::function<void(bool dropRest)> then);

// Back in the main scene after a run: its pay-out, once, then the event is forgotten. `next`
// runs once, when the pay-out's popup closes or at once when there is nothing to pay.
void CheckVoyageResult(std::function<void()> next);

}  // namespace tolvaro
