#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/Item.h"

namespace tolvaro {

// Books a grant that no presentation shows (a claim answered after its time-out, or after the
// screen that asked has gone): coins, spins, gems, pets and stars now; cards, chests and boxes
// come with their own presentation, so the profile of the next login brings them.
void BookGrantQuietly(const std::optional<std::vector<Item>>& items, const std::string& reason);

}  // namespace tolvaro
