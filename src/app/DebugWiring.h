#pragma once

namespace tolvaro {

// Debug builds only: connects the UI root's debug button to the GM panel. Release builds hold
// neither the panel nor this wiring.
void InstallDebugWiring();

}  // namespace tolvaro
