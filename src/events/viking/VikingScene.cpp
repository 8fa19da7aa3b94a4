/*
 * Registers the scene's controller on entry and unregisters it before the base release.
 */
#include "events/viking/VikingScene.h"

namespace tolvaro {

void VikingScene::OnEnter(IScene*) {
    _controller.Register();
}

void VikingScene::Release() {
    _controller.Unregister();
    SceneBase::Release();
}

}  // namespace tolvaro
