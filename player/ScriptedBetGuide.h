#pragma once

#include "engine/Routine.h"
#include "player/Part.h"

namespace tolvaro::player {

// The bet guide of a player who reaches an island with the bet multiplier and has not met it:
// the last building of the island is built through its price tag, the finish popup's next
// button sails to the new island, its checks play, and at their end the hand stands over the
// slot's bet button; the tap through the hole raises the bet.
Routine PlayBetGuide(Part& part);

}  // namespace tolvaro::player
