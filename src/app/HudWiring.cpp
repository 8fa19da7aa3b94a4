#include "app/HudWiring.h"

#include <optional>
#include <utility>
#include <vector>

#include "app/GameManager.h"
#include "core/SceneSwitcher.h"
#include "events/ActivityManager.h"
#include "events/ActivityType.h"
#include "hud/TopUIController.h"
#include "island/IslandServices.h"
#include "island/PlayerIslandManager.h"
#include "island/PlayerScene.h"
#include "rewards/DailyWheelManager.h"
#include "rewards/QKBoxGetRewardController.h"
#include "rewards/QKGiftBoxGetRewardController.h"
#include "rewards/QKMenuController.h"
#include "slot/HPirateSpinLayer.h"
#include "slot/SlotManager.h"
#include "slot/SlotServices.h"
#include "ui/HudServices.h"

namespace tolvaro {
namespace {

// The player scene the HUD's panels belong to, once it has been entered.
PlayerScene* ShownPlayerScene() {
    return GameManager::HasInstance() ? GameManager::Instance().playerScene() : nullptr;
}

bool IsBuilding(const PlayerIslandManager* island) {
    return island && island->IsBuildIng();
}

void InstallSlotAndIsland(HudServices& hud) {
    hud.canLeaveSlot = [](bool stopAuto) {
        SlotManager* slot = SlotManager::Current();
        return !slot || slot->canLeaveSlotUI(stopAuto);
    };
    hud.hasSlot = [] { return SlotManager::Current() != nullptr; };
    hud.slotCoinAnimCenter = []() -> Node* {
        SlotManager* slot = SlotManager::Current();
        return slot ? slot->coinAnimCenter() : nullptr;
    };
    hud.slotPetButton = []() -> Node* {
        SlotManager* slot = SlotManager::Current();
        return slot ? slot->petBtn() : nullptr;
    };
    hud.shieldToSpinAnim = [](int32_t toSpins) {
        if (SlotManager* slot = SlotManager::Current())
            slot->shieldToSpinAnim(toSpins);
    };
    hud.resetSlotEventSymbols = [] {
        SlotManager* slot = SlotManager::Current();
        if (slot && slot->spinController())
            slot->spinController()->resetActivitySymbolObjPool();
    };
    hud.isIslandBuilding = [] { return IsBuilding(PlayerIslandManager::Find()); };
    hud.shownPlayerSceneHolds = [] {
        const SceneSwitcher* scenes = SceneSwitcher::Current();
        auto* scene = scenes ? dynamic_cast<PlayerScene*>(scenes->GetCurrScene()) : nullptr;
        if (!scene)
            return false;
        SlotManager* slot = scene->getSlotManager();
        PlayerIslandManager* island = scene->getPlayerIslandManager();
        return (slot && !slot->canLeaveSlotUI(true)) || IsBuilding(island);
    };
}

void InstallPanels(HudServices& hud) {
    hud.playerSceneOnDisplay = [] {
        PlayerScene* scene = ShownPlayerScene();
        return scene && scene->playerSceneOnDisplay();
    };
    hud.preShowPanel = [](int fromIndex, int toIndex) {
        if (PlayerScene* scene = ShownPlayerScene())
            scene->preShowPanel(fromIndex, toIndex);
    };
    hud.movePanel = [](float posX) {
        if (PlayerScene* scene = ShownPlayerScene())
            scene->movePanel(posX);
    };
    hud.setPanelScroll = [](int index, bool enabled) {
        PlayerScene* scene = ShownPlayerScene();
        if (!scene)
            return;
        if (enabled)
            scene->enablePanelScroll(index);
        else
            scene->disablePanelScroll(index);
    };
    hud.switchToPanel = [](int index, bool anim, int lastIndex) {
        if (GameManager::HasInstance())
            GameManager::Instance().switchToPanel(index, anim, lastIndex);
    };
}

void InstallMenuWheelAndBoxes(HudServices& hud) {
    hud.openMenu = [] { QKMenuController::createAndPopup(); };
    hud.canShowDailyWheelEntrance = [] {
        return DailyWheelManager::HasInstance() && DailyWheelManager::Instance().canShowEntrance();
    };
    hud.switchDailyWheel = [] {
        if (DailyWheelManager::HasInstance())
            DailyWheelManager::Instance().switchDailyWheel();
    };
    // The wheel's screen is one of the store's logic scenes, which the slot's hooks keep.
    hud.pushLogicScene = [](int scene) {
        if (const auto& push = slotServices().pushLogicScene)
            push(scene);
    };
    hud.popLogicScene = [] {
        if (const auto& pop = slotServices().popLogicScene)
            pop();
    };
    hud.popupBoxReward = [](const Item& box, std::function<void()> onClose) {
        return QKBoxGetRewardController::createAndpopup(box, Vector3{}, std::move(onClose)) !=
               nullptr;
    };
    hud.popupGiftBoxReward = [](const Item& box, std::function<void()> onClose) {
        return QKGiftBoxGetRewardController::createAndpopup(box, Vector3{}, std::move(onClose)) !=
               nullptr;
    };
}

void InstallEventIcons(HudServices& hud) {
    hud.eventIconIds = [] {
        std::vector<int32_t> ids;
        for (const auto& [id, activity] : ActivityManager::Instance().getActivityMap())
            if (activity && activity->reachIsland())
                ids.push_back(id);
        return ids;
    };
    hud.eventIcon = [](int32_t activityId) -> std::optional<HudServices::EventIcon> {
        const ActivityBase* activity = ActivityManager::Instance().getActivity(activityId);
        if (!activity)
            return std::nullopt;
        const int32_t type = activity->getActivityType();
        return HudServices::EventIcon{type, activity->inRight(), ActivityType::getPriority(type)};
    };
    hud.createEventIcon = [](int32_t activityId, Node& parent) -> Node* {
        ActivityBase* activity = ActivityManager::Instance().getActivity(activityId);
        if (!activity)
            return nullptr;
        if (activity->isOpen())
            return activity->createEntranceWhenReady(parent);
        if (!activity->isMeetVersion())
            return activity->createDefaultEntrance(parent);
        return activity->isLoading() ? activity->createLoadingEntrance(parent) : nullptr;
    };
    hud.createJoinedEventIcon = [](int32_t activityId, Node& parent) -> Node* {
        ActivityBase* activity = ActivityManager::Instance().getActivity(activityId);
        return activity && activity->isResExist() ? activity->createEntrance(parent) : nullptr;
    };
}

}  // namespace

void InstallHudWiring() {
    HudServices& hud = hudServices();
    InstallSlotAndIsland(hud);
    InstallPanels(hud);
    InstallMenuWheelAndBoxes(hud);
    InstallEventIcons(hud);
    islandServices().openHud = &TopUIController::OpenOverPlayerScene;
}

}  // namespace tolvaro
