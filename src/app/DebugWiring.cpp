/*
 * Fills two hooks of the HUD services when TOLVARO_DEBUG_TOOLS is defined; without it the function
 * has an empty body.
 */
#include "app/DebugWiring.h"

#ifdef TOLVARO_DEBUG_TOOLS
#include "debug/GMPanel.h"
#include "debug/Test.h"
#include "engine/Node.h"
#include "ui/HudServices.h"
#endif

namespace tolvaro {

void InstallDebugWiring() {
#ifdef TOLVARO_DEBUG_TOOLS
    hudServices().showDebugPanel = [] { GMPanel::ShowDebugPanel(); };
    hudServices().attachDebugKeys = [](Node& uiRoot) { uiRoot.AddComponent<Test>(); };
#endif
}

}  // namespace tolvaro
