#pragma once

#include <memory>

#include "events/ActivityBase.h"

namespace tolvaro {

// The viking quest's event object for the registry.
std::shared_ptr<ActivityBase> MakeVikingQuestActivity();

// Makes the viking scene's template components known to the screen templates.
void InstallVikingWiring();

}  // namespace tolvaro
