#include "app/DebugWiring.h"

#ifdef TOLVARO_DEBUG_TOOLS
#include "debug/GMPanel.h"
#include "ui/HudServices.h"
#endif

namespace tolvaro {

void InstallDebugWiring() {
#ifdef TOLVARO_DEBUG_TOOLS
    hudServices().showDebugPanel = [] { GMPanel::ShowDebugPanel(); };
#endif
}

}  // namespace tolvaro
