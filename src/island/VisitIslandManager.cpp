/*
 * Opens the visit panel over the drawn island and takes it away when the visit ends. The end can
 * start from the panel's own close or from the manager's release, and both check that the panel
 * still exists before closing it.
 */
#include "island/VisitIslandManager.h"

#include <functional>

#include "core/LogManager.h"
#include "engine/Log.h"
#include "island/IslandController.h"
#include "island/TargetIslandLoader.h"
#include "island/VisitPanelController.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {
constexpr const char* kTag = "VisitIslandManager";
}

void VisitIslandManager::OnShow() {
    if (!_targetInfo) {
        OnExit();
        return;
    }
    // The panel's Close empties its onClose before calling this action, so the Close in here
    // cannot run it again.
    std::function<void()> exit = _guard.Guard([this] {
        if (VisitPanelController* panel = _visitPanel.Get(); panel && !panel->IsDestroyed())
            panel->Close();
        OnExit();
    });
    _visitPanel = UIManager::Instance().OpenPanel<VisitPanelController>(Args{*_targetInfo, exit});
    // Only the island: no target buttons, no dig spots.
    DrawIsland();
    if (TargetIslandLoader* loader = Loader(); loader && !loader->TextureInited())
        LogManager::logError("IslandTextureNotInit", "the visited island's textures are not set",
                             kTag);
    Log::Info(kTag,
              "OnShow(): visiting " + TargetName() + "'s island " + std::to_string(_islandData.Id));
}

void VisitIslandManager::Release() {
    if (_released)
        return;
    // Set before the panel closes, as closing can run the exit action; a release reached from
    // there returns at once.
    _released = true;
    if (VisitPanelController* panel = _visitPanel.Get(); panel && !panel->IsDestroyed())
        panel->Close();
    _visitPanel.Reset();
    TargetIslandManagerBase::Release();
}

}  // namespace tolvaro
