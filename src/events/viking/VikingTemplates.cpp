/*
 * Registers the viking spin layer, spin button and slot helper with ScreenTemplate, each under a
 * string key spelled exactly like its class name.
 */
#include "events/viking/VikingTemplates.h"

#include "engine/ui/ScreenTemplate.h"
#include "events/viking/VikingSlotOperationHelper.h"
#include "events/viking/VikingSpinButton.h"
#include "events/viking/VikingSpinLayer.h"

namespace tolvaro {

void RegisterVikingTemplates() {
    ScreenTemplate::Register<VikingSpinLayer>("VikingSpinLayer");
    ScreenTemplate::Register<VikingSpinButton>("VikingSpinButton");
    ScreenTemplate::Register<VikingSlotOperationHelper>("VikingSlotOperationHelper");
}

}  // namespace tolvaro
