/*
 * Holds the one set of island hooks, created on first use, and lists them by name with their
 * state.
 */
#include "island/IslandServices.h"

namespace tolvaro {

IslandServices& islandServices() {
    static IslandServices services;
    return services;
}

HookTable IslandServices::Hooks() const {
    return HookTable::Of("IslandServices", *this)
        .Add("openHud", openHud)
        .Add("playerIslandLoader", playerIslandLoader)
        .Add("loadIslandAndSlot", loadIslandAndSlot);
}

}  // namespace tolvaro
