/*
 * Hands the visit target and a handle to the calling popup, in that order, to the switch into the
 * visit scene.
 */
#include "social/IslandVisit.h"

#include "core/SceneSwitcher.h"
#include "engine/Object.h"
#include "ui/UIPopupBase.h"

namespace tolvaro::social {

void SwitchToVisit(const TargetInfo& target, UIPopupBase* fromPopup) {
    if (SceneSwitcher* scenes = SceneSwitcher::Current())
        scenes->SwitchTo(SceneType::Visit, {target, Handle<UIPopupBase>(fromPopup)});
}

}  // namespace tolvaro::social
