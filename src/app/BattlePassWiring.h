#pragma once

namespace tolvaro {

// Connects the battle pass to the services below it that reach it: the slot's spend-spins
// progress, the share replies of the islands and the invite screen, the store's test for the
// open purchase screen, and the login check queue's bank pay-out.
void InstallBattlePassWiring();

}  // namespace tolvaro
