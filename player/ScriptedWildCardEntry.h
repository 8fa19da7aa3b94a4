#pragma once

#include "engine/Routine.h"
#include "player/Part.h"

namespace tolvaro::player {

// A wild card the player holds, spent from the HUD's entry: the entry shows how many and the
// time the first has left; its tap opens the choice of a missing card, the player picks the
// first one offered, selects and confirms it; the server's card is shown, then its set. The
// server's card is counted once more and the entry is gone with the last wild card.
Routine PlayWildCardEntry(Part& part);

}  // namespace tolvaro::player
