/*
 * Answers the HUD's questions about the slot, the island and the player scene, and gives the
 * islands the call that opens the HUD. The callbacks look their objects up when they run, so
 * installing them needs no scene and keeps no pointer to one that is later replaced.
 */
#include "app/HudWiring.h"

#include <utility>

#include "core/SceneSwitcher.h"
#include "hud/TopUIController.h"
#include "island/IslandServices.h"
#include "island/PlayerIslandManager.h"
#include "island/PlayerScene.h"
#include "rewards/QKBoxGetRewardController.h"
#include "rewards/QKGiftBoxGetRewardController.h"
#include "slot/SlotManager.h"
#include "ui/HudServices.h"

namespace tolvaro {
namespace {

bool IsBuilding(const PlayerIslandManager* island) {
    return island && island->IsBuildIng();
}

void InstallSlotAndIsland(HudServices& hud) {
    hud.canLeaveSlot = [](bool stopAuto) {
        SlotManager* slot = SlotManager::Current();
        // With no slot on screen nothing can hold the player, so leaving is allowed.
        return !slot || slot->canLeaveSlotUI(stopAuto);
    };
    hud.slotCoinAnimCenter = []() -> Node* {
        SlotManager* slot = SlotManager::Current();
        return slot ? slot->coinAnimCenter() : nullptr;
    };
    hud.slotPetButton = []() -> Node* {
        SlotManager* slot = SlotManager::Current();
        return slot ? slot->petBtn() : nullptr;
    };
    hud.isIslandBuilding = [] { return IsBuilding(PlayerIslandManager::Find()); };
    hud.shownPlayerSceneHolds = [] {
        const SceneSwitcher* scenes = SceneSwitcher::Current();
        // The cast gives null when there is no current scene or it is of another kind; both count
        // as holding nothing.
        auto* scene = scenes ? dynamic_cast<PlayerScene*>(scenes->GetCurrScene()) : nullptr;
        if (!scene)
            return false;
        SlotManager* slot = scene->getSlotManager();
        PlayerIslandManager* island = scene->getPlayerIslandManager();
        // Either one is enough to hold the player: a slot that refuses to be left or an island in
        // the middle of building.
        return (slot && !slot->canLeaveSlotUI(true)) || IsBuilding(island);
    };
}

void InstallBoxes(HudServices& hud) {
    hud.popupBoxReward = [](const Item& box, std::function<void()> onClose) {
        // The result only tells whether a popup was created.
        return QKBoxGetRewardController::createAndpopup(box, Vector3{}, std::move(onClose)) !=
               nullptr;
    };
    hud.popupGiftBoxReward = [](const Item& box, std::function<void()> onClose) {
        return QKGiftBoxGetRewardController::createAndpopup(box, Vector3{}, std::move(onClose)) !=
               nullptr;
    };
}

}  // namespace

void InstallHudWiring() {
    HudServices& hud = hudServices();
    InstallSlotAndIsland(hud);
    InstallBoxes(hud);
    islandServices().openHud = &TopUIController::OpenOverPlayerScene;
}

}  // namespace tolvaro
