#pragma once

#include "slot/HPirateSpinLayer.h"

namespace tolvaro::player {

// The island slot's spin layer while it is ready for a spin and takes clicks; null while a
// spin, a scene switch or its loading holds it.
tolvaro::HPirateSpinLayer* ReadySlot();

}  // namespace tolvaro::player
