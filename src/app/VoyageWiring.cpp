/*
 * Fills the registry's enterVoyage hook with a call to the voyage activity's static entry.
 */
#include "app/VoyageWiring.h"

#include "events/ActivityManager.h"
#include "voyage/VoyageTreasureActivity.h"

namespace tolvaro {

void InstallVoyageWiring() {
    ActivityManager::services().enterVoyage = [] { VoyageTreasureActivity::enterVoygeTreasure(); };
}

}  // namespace tolvaro
