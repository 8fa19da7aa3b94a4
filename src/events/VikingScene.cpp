/*
 * Publishes the scene's controller on the game manager at entry and withdraws it at release.
 */
#include "events/VikingScene.h"

#include "core/app/GameManager.h"

namespace tolvaro {

void VikingScene::OnEnter(IScene*) {
    if (GameManager::HasInstance())
        GameManager::Instance().vikingSceneController = &_controller;
}

void VikingScene::Release() {
    // A pointer that another scene has since set is left alone.
    if (GameManager::HasInstance() && GameManager::Instance().vikingSceneController == &_controller)
        GameManager::Instance().vikingSceneController = nullptr;
    SceneBase::Release();
}

}  // namespace tolvaro
