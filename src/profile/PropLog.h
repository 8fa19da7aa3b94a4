#pragma once

#include <cstdint>
#include <string>

#include "model/Item.h"

namespace tolvaro {

// The analytics "prop_get" and "prop_consume" of an item type: its description ("coin",
// "spin") and, for the spin warning, its member name.
void LogPropGet(ItemType type, int64_t count, const std::string& scene,
                const std::string& param1 = {});
void LogPropConsume(ItemType type, int64_t count, const std::string& scene);

}  // namespace tolvaro
