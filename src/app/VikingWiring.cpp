/*
 * Creates a viking quest activity on each call and, separately, registers the viking scene's
 * templates.
 */
#include "app/VikingWiring.h"

#include "viking/VikingQuestActivity.h"
#include "viking/VikingTemplates.h"

namespace tolvaro {

std::shared_ptr<ActivityBase> MakeVikingQuestActivity() {
    return std::make_shared<VikingQuestActivity>();
}

void InstallVikingWiring() {
    RegisterVikingTemplates();
}

}  // namespace tolvaro
