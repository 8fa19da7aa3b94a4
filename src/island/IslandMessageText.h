#pragma once

#include <string>

#include "model/IslandMessage.h"

namespace tolvaro {

// The localised line of an island message, as the banner and the news list show it: who did
// what. Empty for a message type this client does not know.
std::string IslandMessageText(const IslandMessage& msg);

// The player's name as rich text: escaped, so that a name can never open, close or restyle the
// markup around it.
std::string IslandMessagePlayerName(const IslandMessage& msg);

}  // namespace tolvaro
