#pragma once

#include <functional>

#include "core/ServiceHooks.h"

namespace tolvaro {

// What the live events' screens ask of the store above them. An unset hook does nothing.
struct EventServices {
    // The cards boom's introduction opens the store scrolled to its card chests.
    std::function<void()> openStoreCardChests;

    // Every hook by name, with whether it is set.
    HookTable Hooks() const;
};

EventServices& eventServices();

}  // namespace tolvaro
