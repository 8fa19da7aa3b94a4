/*
 * Holds the one table of service-backed check steps and lists it by name for the hook registry.
 */
#include "app/checks/CheckSteps.h"

#include <string>

#include "core/HookTables.h"
#include "engine/Log.h"

namespace tolvaro {

void LogWaitingCheckStep(const char* name) {
    Log::Info("CheckManager",
              std::string("step ") + name + " waits for its service; the queue goes on");
}

CheckSteps& checkSteps() {
    // Built on first use, so it exists even when another file's static initialisation asks for it
    // first.
    static CheckSteps steps;
    return steps;
}

namespace {
const HookTables::Registration registration{HookTables::Of<&checkSteps>()};
}  // namespace

// A step added to CheckSteps needs its line here to be listed.
HookTable CheckSteps::Hooks() const {
    return HookTable::Of("CheckSteps", *this)
        .Add("battlePassSafeBox", battlePassSafeBox)
        .Add("voyageArchive", voyageArchive)
        .Add("voyageResult", voyageResult);
}

}  // namespace tolvaro
