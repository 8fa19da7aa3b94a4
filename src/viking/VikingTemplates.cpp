/*
 * Registers three component classes with ScreenTemplate, each under a string equal to its class
 * name, which is the name a template must use.
 */
#include "viking/VikingTemplates.h"

#include "engine/ui/ScreenTemplate.h"
#include "viking/VikingSlotOperationHelper.h"
#include "viking/VikingSpinButton.h"
#include "viking/VikingSpinLayer.h"

namespace tolvaro {

void RegisterVikingTemplates() {
    ScreenTemplate::Register<VikingSpinLayer>("VikingSpinLayer");
    ScreenTemplate::Register<VikingSpinButton>("VikingSpinButton");
    ScreenTemplate::Register<VikingSlotOperationHelper>("VikingSlotOperationHelper");
}

}  // namespace tolvaro
