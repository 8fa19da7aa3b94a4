#pragma once

namespace tolvaro {

// Connects the voyage treasure to the check queues (the unfinished run at login, the pay-out
// on the way back to the main scene) and gives the registry the voyage's own entry.
void InstallVoyageWiring();

}  // namespace tolvaro
