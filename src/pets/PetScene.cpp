#include "pets/PetScene.h"

#include "core/EventManager.h"

namespace tolvaro {

void PetScene::OnEnter(IScene*) {
    EventManager::Instance().TriggerEvent(EventManager::Keys::OnEnterPetScene);
}

void PetScene::OnLeave() {
    EventManager::Instance().TriggerEvent(EventManager::Keys::OnExitPetScene);
}

}  // namespace tolvaro
