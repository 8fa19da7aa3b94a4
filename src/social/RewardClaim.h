#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "social/RewardClaims.h"

namespace tolvaro {

// A screen's claim of one server-kept reward through RewardClaims, which applies the reply:
// one claim at a time and none after a grant; after a time-out the notice's button allows
// another try once the first claim can no longer be answered. The screen's answer runs once
// per claim sent and says whether to present; a reward granted already (late, or by another
// screen) answers at once as a grant with nothing to present.
class RewardClaim {
  public:
    using Result = RewardClaims::Result;
    using Outcome = RewardClaims::Outcome;

    // False (and nothing sent) while a claim is under way, after a grant, or while a claim
    // that timed out may still be answered.
    bool Start(int64_t rewardId, std::string reason, RewardClaims::Answer answered,
               RewardClaims::Action presented);

  private:
    bool _busy = false;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace tolvaro
