/*
 * Passes equipment from the profile's hook to the merge manager, looked up on each call.
 */
#include "app/MergeWiring.h"

#include "merge/MergeManager.h"
#include "profile/HProfileManager.h"

namespace tolvaro {

void InstallMergeWiring() {
    HProfileManager::services().addInGameObtain = [](const EquipInfo& equip) {
        MergeManager::Instance().addInGameObtain(equip);
    };
}

}  // namespace tolvaro
