/*
 * Holds the single set of event hooks, built on first use, and registers it with the hook tables
 * during static initialisation.
 */
#include "events/EventServices.h"

#include "core/HookTables.h"

namespace tolvaro {

EventServices& eventServices() {
    static EventServices services;
    return services;
}

namespace {
const HookTables::Registration registration{HookTables::Of<&eventServices>()};
}  // namespace

HookTable EventServices::Hooks() const {
    return HookTable::Of("EventServices", *this).Add("openStoreCardChests", openStoreCardChests);
}

}  // namespace tolvaro
