#pragma once

namespace tolvaro {

// Connects the features to the check queues above them: the moments the slot, the island and
// the social services start, the rewards presented once per run, and the store's coin offer a
// card chest asks for.
void InstallCheckQueueWiring();

}  // namespace tolvaro
