#pragma once

namespace tolvaro {

// Connects the services below the store to it: the login's catalogue request, the slot's,
// album's and daily wheel's logic scenes and purchases, the check queues' order context and
// the live-event registry's offers.
void InstallStoreWiring();

}  // namespace tolvaro
