#include "app/VikingWiring.h"

#include "events/viking/VikingQuestActivity.h"
#include "events/viking/VikingTemplates.h"

namespace tolvaro {

std::shared_ptr<ActivityBase> MakeVikingQuestActivity() {
    return std::make_shared<VikingQuestActivity>();
}

void InstallVikingWiring() {
    RegisterVikingTemplates();
}

}  // namespace tolvaro
