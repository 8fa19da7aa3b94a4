/*
 * Entering and leaving the scene each only raise an event without a payload, so listeners fetch
 * what they need themselves.
 */
#include "profile/DailyWheelScene.h"

#include "core/EventManager.h"

namespace tolvaro {

void DailyWheelScene::OnEnter(IScene*) {
    EventManager::Instance().TriggerEvent(EventManager::Keys::OnEnterDailyWheel);
}

void DailyWheelScene::OnLeave() {
    EventManager::Instance().TriggerEvent(EventManager::Keys::OnExitDailyWheel);
}

}  // namespace tolvaro
