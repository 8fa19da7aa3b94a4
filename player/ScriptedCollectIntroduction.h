#pragma once

#include "engine/Routine.h"
#include "player/Part.h"

namespace tolvaro::player {

// The player taps the candy event's icon on the HUD, reads its introduction (the section's
// reward with its picture, the boom item when one runs), taps the boom item and the reward
// as a player curious about them would, and closes it with its button.
Routine PlayCollectIntroduction(Part& part);

}  // namespace tolvaro::player
