#pragma once

namespace tolvaro {

// Makes the viking scene's own components known to the screen templates ("VikingSpinLayer",
// "VikingSpinButton", "VikingSlotOperationHelper"); once is enough, again does no harm.
void RegisterVikingTemplates();

}  // namespace tolvaro
