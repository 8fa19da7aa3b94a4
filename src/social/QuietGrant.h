#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/Item.h"

namespace tolvaro {

// Books a grant that no presentation shows (a claim answered after its time-out, or after the
// screen that asked has gone): coins, spins, gems, pets and stars here, cards, chests and boxes
// through the card service; anything else reaches the player with the next login's profile.
void BookGrantQuietly(const std::optional<std::vector<Item>>& items, const std::string& reason);

}  // namespace tolvaro
