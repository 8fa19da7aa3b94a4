#pragma once

namespace tolvaro {

// Connects the services below the store and beside it to it: the login's catalogue request,
// the slot's and album's logic scenes and purchases, and the live-event registry's offers.
void InstallStoreWiring();

}  // namespace tolvaro
