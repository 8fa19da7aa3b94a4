/*
 * Ties the wheel's screen to its scene: entering opens the screen, leaving or releasing closes it,
 * and the screen's own flag decides whether the player may go.
 */
#include "rewards/DailyWheelScene.h"

#include "core/EventManager.h"
#include "rewards/QKDailyWheelController.h"
#include "ui/UIManager.h"

namespace tolvaro {

void DailyWheelSceneController::Show() {
    if (!_screen)
        _screen =
            Handle<QKDailyWheelController>(UIManager::Instance().OpenUI<QKDailyWheelController>());
}

void DailyWheelSceneController::Release() {
    if (QKDailyWheelController* screen = _screen.Get())
        screen->Close();
    _screen.Reset();
}

bool DailyWheelSceneController::canLeave() const {
    // With no screen open nothing holds the player back.
    const QKDailyWheelController* screen = _screen.Get();
    return !screen || screen->canLeave;
}

void DailyWheelScene::OnEnter(IScene*) {
    _controller.Show();
    EventManager::Instance().TriggerEvent(EventManager::Keys::OnEnterDailyWheel);
}

void DailyWheelScene::OnLeave() {
    _controller.Release();
    EventManager::Instance().TriggerEvent(EventManager::Keys::OnExitDailyWheel);
}

void DailyWheelScene::Release() {
    // Covers a scene released without OnLeave(); after OnLeave() the handle is already empty and
    // this closes nothing.
    _controller.Release();
    SceneBase::Release();
}

}  // namespace tolvaro
