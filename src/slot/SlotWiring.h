#pragma once

namespace tolvaro {

// Connects the slot to the running client's services (effects, sound, interaction lock and the
// currency counters) and them to the slot panel of the player scene. Called once
// at start-up; tests install only the hooks they need.
void InstallSlotWiring();

}  // namespace tolvaro
