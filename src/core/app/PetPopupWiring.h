#pragma once

namespace tolvaro {

// Connects the pets' popups to the check queues: the turtle's defence of the island (held by
// the island messages) after login, after a raid and back on the slot, and the pet unlock
// popup for players who reach the pets' island.
void InstallPetPopupWiring();

}  // namespace tolvaro
