/*
 * Gives the HUD plain functions for the island scene, slot, daily wheel and event icons, so it
 * need not handle those classes itself. Each call looks its target up anew and keeps no state
 * here. For the scene, slot, island and daily wheel, an absent target means that nothing happens
 * or that the answer is false or null.
 */
#include "hud/HudFeatures.h"

#include "events/ActivityManager.h"
#include "events/ActivityType.h"
#include "hud/QKMenuController.h"
#include "island/PlayerIslandManager.h"
#include "island/PlayerScene.h"
#include "rewards/DailyWheelManager.h"
#include "slot/SlotManager.h"
#include "store/ShopPanelController.h"
#include "ui/PanelEnum.h"

namespace tolvaro::hud {

bool PlayerSceneOnDisplay() {
    PlayerScene* scene = PlayerScene::Entered();
    return scene && scene->playerSceneOnDisplay();
}

void PreShowPanel(int fromIndex, int toIndex) {
    if (PlayerScene* scene = PlayerScene::Entered())
        scene->preShowPanel(fromIndex, toIndex);
}

void MovePanel(float posX) {
    if (PlayerScene* scene = PlayerScene::Entered())
        scene->movePanel(posX);
}

void SetPanelScroll(int index, bool enabled) {
    PlayerScene* scene = PlayerScene::Entered();
    if (!scene)
        return;
    if (enabled)
        scene->enablePanelScroll(index);
    else
        scene->disablePanelScroll(index);
}

void SwitchToPanel(int index, bool anim, int lastIndex) {
    if (PlayerScene* scene = PlayerScene::Entered())
        scene->switchToPanel(index, anim, lastIndex);
}

// Null when the scene is not entered, and also when the panel in the Shop place is not a
// ShopPanelController.
ShopPanelController* ShopPanel() {
    PlayerScene* scene = PlayerScene::Entered();
    return scene
               ? dynamic_cast<ShopPanelController*>(scene->Panel(static_cast<int>(PanelEnum::Shop)))
               : nullptr;
}

// Turns the slot's answer round: true means the player must stay. Without a slot nothing holds
// them, so the result is false.
bool SlotHolds(bool stopAuto) {
    SlotManager* slot = SlotManager::Current();
    return slot && !slot->canLeaveSlotUI(stopAuto);
}

bool IslandBuilding() {
    const PlayerIslandManager* island = PlayerIslandManager::Find();
    return island && island->IsBuildIng();
}

void ShieldToSpinAnim(int32_t toSpins) {
    if (SlotManager* slot = SlotManager::Current())
        slot->shieldToSpinAnim(toSpins);
}

void OpenMenu() {
    QKMenuController::createAndPopup();
}

bool CanShowDailyWheelEntrance() {
    return DailyWheelManager::HasInstance() && DailyWheelManager::Instance().canShowEntrance();
}

void SwitchDailyWheel() {
    if (DailyWheelManager::HasInstance())
        DailyWheelManager::Instance().switchDailyWheel();
}

std::vector<int32_t> EventIconIds() {
    std::vector<int32_t> ids;
    // Lists only events that report reachIsland(); empty entries in the map are skipped.
    for (const auto& [id, activity] : ActivityManager::Instance().getActivityMap())
        if (activity && activity->reachIsland())
            ids.push_back(id);
    return ids;
}

// nullopt means that the id is not, or no longer, a known event.
std::optional<EventIcon> EventIconOf(int32_t activityId) {
    const ActivityBase* activity = ActivityManager::Instance().getActivity(activityId);
    if (!activity)
        return std::nullopt;
    const int32_t type = activity->getActivityType();
    return EventIcon{type, activity->inRight(), ActivityType::getPriority(type)};
}

// The order of the tests decides the icon. An open event gets its real entrance, even if a later
// test would match too; then an event this app version does not meet gets the default one, and one
// still loading gets the loading one. In any other state there is no icon, and the caller gets
// nullptr.
Node* CreateEventIcon(int32_t activityId, Node& parent) {
    ActivityBase* activity = ActivityManager::Instance().getActivity(activityId);
    if (!activity)
        return nullptr;
    if (activity->isOpen())
        return activity->createEntranceWhenReady(parent);
    if (!activity->isMeetVersion())
        return activity->createDefaultEntrance(parent);
    return activity->isLoading() ? activity->createLoadingEntrance(parent) : nullptr;
}

Node* CreateJoinedEventIcon(int32_t activityId, Node& parent) {
    ActivityBase* activity = ActivityManager::Instance().getActivity(activityId);
    return activity && activity->isResExist() ? activity->createEntrance(parent) : nullptr;
}

}  // namespace tolvaro::hud
