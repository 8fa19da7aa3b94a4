#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "core/ServiceHooks.h"
#include "events/ActivityBase.h"

namespace tolvaro {

// The class the registry makes for each event type. A type whose own class is not built yet
// gets an ActivityBase, whose defaults make it a plain timed event with the generic icon,
// until its class takes its row.
struct ActivityClassEntry {
    int32_t type;
    std::string_view className;
    // Makes the type's own object; null for a class that lives above the registry.
    std::shared_ptr<ActivityBase> (*make)();
};
const std::vector<ActivityClassEntry>& ActivityClassTable();

// The offer events' classes (types 4 and 5) live with the store and the large events'
// (types 3, 18, 21 and 23) in their own folders, all above the registry, which may not
// include them: each type's maker is registered by type when the client is put together, so
// one table serves every kind and a new kind adds rows, not hooks. Until its maker is
// registered a type keeps the base behaviour.
using ActivityMaker = std::function<std::shared_ptr<ActivityBase>()>;
// Registers `make` for the type (null takes the type's maker back); returns the one it
// replaces.
ActivityMaker SetActivityMaker(int32_t type, ActivityMaker make);
// Forgets every registered maker, as a fresh process has none.
void ClearActivityMakers();
// The rows whose class lives above the registry, each set once its maker is registered.
HookTable ActivityMakerHooks();

// An object for the type: the registered maker's, else the table's; an unknown type gets an
// UnknowActivity (and a log line).
std::shared_ptr<ActivityBase> CreateActivityOfType(int32_t type);

}  // namespace tolvaro
