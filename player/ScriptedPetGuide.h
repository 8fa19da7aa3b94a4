#pragma once

#include "engine/Routine.h"
#include "player/Part.h"

namespace tolvaro::player {

// The pets' guide of a player past their island who has not met it: the login's checks end
// with the unlock popup, whose closing circles the slot's pet button (the tap through the
// circle opens the pet room); there the hand over the egg, the tip over the food, the skill it
// gained, the experience food, the level it reached and the skill information, each as the
// guide asks for it; then back to the slot.
Routine PlayPetGuide(Part& part);

}  // namespace tolvaro::player
