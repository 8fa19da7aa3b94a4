/*
 * Builds and tears down the pet room around one controller node, which _controller tracks by
 * handle. OnPrepareEnter makes the node, OnEnter fills it and links the screen to it, and OnLeave
 * ends in Release, which takes it down.
 */
#include "pets/PetScene.h"

#include "core/EventManager.h"
#include "data/ResManager.h"
#include "engine/Node.h"
#include "engine/ui/ScreenTemplate.h"
#include "pets/PetSceneController.h"
#include "pets/PetUIController.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

void ShowHud(bool shown) {
    if (!UIManager::HasInstance())
        return;
    if (Component* hud = UIManager::Instance().topUIController.Get())
        hud->node().SetActive(shown);
}

}  // namespace

PetScene::~PetScene() {
    ReleaseController();
}

void PetScene::OnPrepareEnter(const Args&) {
    // A controller left from an earlier preparation goes first, so two do not stand side by side.
    ReleaseController();
    Node& holder = Node::Create("PetSceneController");
    holder.transform() = {};
    _controller = &holder.AddComponent<PetSceneController>();
    EnterReady();
}

void PetScene::OnEnter(IScene*) {
    PetSceneController* controller = _controller.Get();
    if (controller)
        if (TemplatePtr scene = ResManager::Instance().LoadScenePrefab("Pet", "PetScene"))
            ScreenTemplate::Instantiate(*scene, &controller->node());
    ShowHud(false);
    PetUIController* screen = UIManager::Instance().OpenUI<PetUIController>();
    if (controller)
        controller->setPetUIController(screen);
    Register();
    EventManager::Instance().TriggerEvent(EventManager::Keys::OnEnterPetScene);
}

void PetScene::OnLeave() {
    Unregister();
    // Raised before the controller is released, so listeners can still reach it.
    EventManager::Instance().TriggerEvent(EventManager::Keys::OnExitPetScene);
    ShowHud(true);
    Release();
}

void PetScene::Release() {
    // Release can also come without OnLeave; after OnLeave this repeats the Unregister.
    Unregister();
    ReleaseController();
    SceneBase::Release();
}

bool PetScene::canLeaveScene() {
    PetSceneController* controller = _controller.Get();
    return !controller || controller->canLeaveScene();
}

void PetScene::ReleaseController() {
    PetSceneController* controller = _controller.Get();
    // Cleared before the controller is released, so a call back into the scene meanwhile, or a
    // second release, finds none.
    _controller.Reset();
    if (controller)
        controller->Release();
}

}  // namespace tolvaro
