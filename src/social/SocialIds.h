#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Json.h"

namespace tolvaro::social {

// Ids from outside (links, the social network, other players' records) are checked before
// they become part of a request, a file name or a URL.

constexpr size_t kMaxSocialIdLength = 32;
constexpr size_t kMaxPlayerIdLength = 64;
constexpr size_t kMaxCodeLength = 64;

// A social-network id: 1 to 32 decimal digits.
bool IsSocialId(std::string_view id);
// A game player id: 1 to 64 letters, digits, '_' or '-'.
bool IsPlayerId(std::string_view id);
// A fan-page code: 1 to 64 letters, digits, '_' or '-'.
bool IsFanpageCode(std::string_view code);

// The ids an app-request dialog names under "to": a comma-separated text or a list of texts
// (numbers taken as their decimal text); empty entries and anything that is not a social id
// are dropped.
std::vector<std::string> InvitedIds(const json::value& to);

}  // namespace tolvaro::social
