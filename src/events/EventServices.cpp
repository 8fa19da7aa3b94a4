#include "events/EventServices.h"

namespace tolvaro {

EventServices& eventServices() {
    static EventServices services;
    return services;
}

HookTable EventServices::Hooks() const {
    return HookTable::Of("EventServices", *this).Add("openStoreCardChests", openStoreCardChests);
}

}  // namespace tolvaro
