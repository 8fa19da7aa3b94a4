/*
 * Keeps the one set of hooks, lists them by name and wraps two of them with their unset defaults.
 */
#include "ui/HudServices.h"

namespace tolvaro {

HudServices& hudServices() {
    static HudServices services;
    return services;
}

HookTable HudServices::Hooks() const {
    HookTable table = HookTable::Of("HudServices", *this);
#ifdef TOLVARO_DEBUG_TOOLS
    // These two members exist only under the same define, so their entries must stay inside it.
    table.Add("showDebugPanel", showDebugPanel).Add("attachDebugKeys", attachDebugKeys);
#endif
    return table.Add("canLeaveSlot", canLeaveSlot)
        .Add("slotCoinAnimCenter", slotCoinAnimCenter)
        .Add("slotPetButton", slotPetButton)
        .Add("isIslandBuilding", isIslandBuilding)
        .Add("shownPlayerSceneHolds", shownPlayerSceneHolds)
        .Add("popupBoxReward", popupBoxReward)
        .Add("popupGiftBoxReward", popupGiftBoxReward);
}

namespace hud {

bool CanLeaveSlot(bool stopAuto) {
    const auto& ask = hudServices().canLeaveSlot;
    return !ask || ask(stopAuto);
}

bool IsIslandBuilding() {
    // The default is the reverse of CanLeaveSlot's: unset gives false here, true there.
    const auto& ask = hudServices().isIslandBuilding;
    return ask && ask();
}

}  // namespace hud

}  // namespace tolvaro
