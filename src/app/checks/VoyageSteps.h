#pragma once

#include <functional>

namespace tolvaro {

// The voyage treasure's steps of the check queues.

// A voyage the player can play (open, of this version, the player's island in its range),
// begun or only joined: the popup asks whether to play on (`then(true)`: the rest of the login
// queue is dropped, the voyage is entered) or give up (`then(false)`: the run is quit and the
// queue goes on). Its icon leads to it too. `then` runs once.
void CheckVoyageArchive(std::function<void(bool dropRest)> then);

// Back in the main scene after a run: its pay-out, once, then the event is forgotten. `next`
// runs once, when the pay-out's popup closes or at once when there is nothing to pay.
void CheckVoyageResult(std::function<void()> next);

}  // namespace tolvaro
