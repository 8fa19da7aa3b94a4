#pragma once

#include "engine/Routine.h"
#include "player/Part.h"

namespace tolvaro::player {

// A new player's way in: taps the guest button, then what each guide points at on the island
// (the welcome, the house's price tag, the star counter, the name's save), the swipe dialog,
// the slot's bar button and the spin button under the hand, until the first spin is on its way.
Routine PlayNewbieGuides(Part& part);

}  // namespace tolvaro::player
