#pragma once

namespace tolvaro {

// Connects the services below the merge board to it: equipment the profile credits from
// rewards waits on the board's list until the reward's presentation places it.
void InstallMergeWiring();

}  // namespace tolvaro
