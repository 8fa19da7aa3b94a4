/*
 * Routes the effect manager's equipment chest hook to EquipChestManager, with a default position,
 * the source "activity" and the caller's completion callback.
 */
#include "app/EquipWiring.h"

#include <utility>

#include "merge/EquipChestManager.h"
#include "ui/EffectManager.h"

namespace tolvaro {

void InstallEquipWiring() {
    EffectManager::Services& effects = EffectManager::services();
    effects.onGetEquipChest = [](const Item& chest, EffectManager::Action done) {
        EquipChestManager::Instance().OnGetEquipChest(chest, Vector3{}, "activity",
                                                      std::move(done));
    };
}

}  // namespace tolvaro
