#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "net/NetManager.h"
#include "net/StateRequest.h"

namespace tolvaro {

// The claims of the free tiers of the multi-tier packs, owned by the store so that a grant is
// applied whatever became of the pack popup that asked. A grant in time is presented by the
// popup while it is open and by the store's own grant presentation otherwise; a grant that
// comes after the time-out is booked once without a popup (the pack's record and the goods).
// While that answer may still come, the same tier is refused (Busy). Main thread only.
class FreeTierClaims {
  public:
    static constexpr double kClaimTimeout = 10;
    // Told once how a claim ended; returns whether the asking popup presents the grant now.
    using Answer = std::function<bool(const StateRequest::Result&)>;

    FreeTierClaims();

    // Claims tier `tierIndex` of pack `activityId`, which sells the free `productId`.
    void Claim(int32_t activityId, int32_t tierIndex, const std::string& productId,
               Answer answered);

  private:
    static void BookQuietly(const NetManager::S2CPtr& reply);

    StateRequest _claims;
};

}  // namespace tolvaro
