#pragma once

#include <cstdint>
#include <optional>

#include "model/ActivityData.h"

namespace tolvaro {

// After the server refused an event's claim: its reply's record replaces the event's, and its
// spins and coins (when sent, above 0 and not what the profile holds) replace the profile's, so
// the client shows what the server keeps rather than what it expected the claim to pay.
void ResyncAfterRefusedClaim(const std::optional<ActivityData>& record,
                             std::optional<int64_t> spins, std::optional<int64_t> coins);

}  // namespace tolvaro
