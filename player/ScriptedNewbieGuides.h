#pragma once

#include "engine/Routine.h"
#include "player/Part.h"

namespace tolvaro::player {

// A new player's first guides, from the island the login opens on: what each guide points at
// (the welcome, the house's price tag, the star counter, the name's save), the swipe dialog,
// the slot's bar button and the spin button under the hand, until the first spin is on its way.
Routine PlayNewbieGuides(Part& part);

}  // namespace tolvaro::player
