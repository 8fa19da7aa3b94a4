#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "events/ActivityBase.h"

namespace tolvaro {

// The class the registry makes for each event type. A type whose own class is not built yet
// gets an ActivityBase, whose defaults make it a plain timed event with the generic icon,
// until its class takes its row. The offer events' classes (types 4 and 5) live with the
// store above the registry, which makes them through its `makeOfferActivity` service; the
// large events (types 3, 18, 21 and 23) live in their own folders and come through
// `makeEventGameActivity`.
struct ActivityClassEntry {
    int32_t type;
    std::string_view className;
    // Makes the type's own object; null while the type keeps the base behaviour.
    std::shared_ptr<ActivityBase> (*make)();
};
const std::vector<ActivityClassEntry>& ActivityClassTable();

// An object for the type; an unknown type gets an UnknowActivity (and a log line).
std::shared_ptr<ActivityBase> CreateActivityOfType(int32_t type);

}  // namespace tolvaro
