#pragma once

namespace tolvaro {

// Registers the large events' own classes with the registry for their types (battle pass,
// tournament, viking quest, voyage).
void RegisterEventGameMakers();

// Connects the large events to the registry and to the services that reach them.
void InstallEventGameWiring();

}  // namespace tolvaro
