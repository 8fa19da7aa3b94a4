#pragma once

#include <cstdint>
#include <memory>

#include "events/ActivityBase.h"

namespace tolvaro {

// The tournament's object for the registry (activity type 3). The tournament reaches the
// registry, the HUD, the store and the profile directly; it needs no hooks of its own.
std::shared_ptr<ActivityBase> MakeTournamentActivity();

}  // namespace tolvaro
