#pragma once

#include <cstdint>
#include <memory>

#include "events/ActivityBase.h"

namespace tolvaro {

// The large events' own classes for their types (battle pass, tournament, viking quest,
// voyage); null for any other type.
std::shared_ptr<ActivityBase> MakeEventGameActivity(int32_t type);

// Connects the large events to the registry and to the services that reach them.
void InstallEventGameWiring();

}  // namespace tolvaro
