#pragma once

#include <boost/json/fwd.hpp>
#include <optional>
#include <string>

namespace tolvaro {

// Why a login could not enter the game with this node as the player's state ("missing",
// "a string, not an object", "key \"coins\": a string, not a number"); nullopt when it can.
// HProfile::Parse reads a wrong kind as its default, which would show an emptied account.
std::optional<std::string> UnusableProfile(const boost::json::value* node);

}  // namespace tolvaro
