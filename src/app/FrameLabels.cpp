/*
 * Gives the frame costs a function that names the current screen. A pending NextScene is tested
 * before the shown scene, so frames during a switch are not charged to the scene being left.
 */
#include "app/FrameLabels.h"

#include <string>

#include "app/SceneManager.h"
#include "core/SceneType.h"
#include "engine/FrameCosts.h"
#include "engine/Scene.h"
#include "engine/SceneLoader.h"

namespace tolvaro {

void LabelFramesByShownScene() {
    FrameCosts::SetLabeller([]() -> std::string {
        if (SceneManager::HasInstance()) {
            const SceneManager& scenes = SceneManager::Instance();
            if (scenes.loadingInfo().NextScene)
                return "Switching";
            if (const IScene* shown = scenes.GetCurrScene())
                return SceneTypeName(shown->Type());
        }
        const Scene* active = SceneLoader::GetActiveScene();
        return active ? active->name() : std::string("none");
    });
}

}  // namespace tolvaro
