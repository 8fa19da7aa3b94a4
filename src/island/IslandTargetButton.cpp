/*
 * Reads the button's Index from its template, with the current value as the default.
 */
#include "island/IslandTargetButton.h"

#include "engine/Json.h"

namespace tolvaro {

void IslandTargetButton::ReadTemplate(const boost::json::object& fields) {
    Index = json::Reader(fields, "IslandTargetButton").Int32("Index", Index);
}

}  // namespace tolvaro
