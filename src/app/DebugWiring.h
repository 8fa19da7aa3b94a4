#pragma once

namespace tolvaro {

// Debug builds only: connects the UI root's debug button to the GM panel and gives the UI root
// the testers' key handler. Release builds hold neither the tools nor this wiring.
void InstallDebugWiring();

}  // namespace tolvaro
