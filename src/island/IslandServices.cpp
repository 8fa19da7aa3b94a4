#include "island/IslandServices.h"

namespace tolvaro {

IslandServices& islandServices() {
    static IslandServices services;
    return services;
}

HookTable IslandServices::Hooks() const {
    return HookTable::Of("IslandServices", *this)
        .Add("setRaidTarget", setRaidTarget)
        .Add("battlePassExists", battlePassExists)
        .Add("battlePassShared", battlePassShared)
        .Add("equipBigIcon", equipBigIcon);
}


}  // namespace tolvaro
