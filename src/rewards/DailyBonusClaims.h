#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "model/Item.h"
#include "net/StateRequest.h"

namespace tolvaro {

// The daily bonus's two claims: today's reward, then the milestone box the new day count
// reaches. They are sent and applied here whatever becomes of the popup that asked: a grant
// the popup presents is credited as its presentation ends; one that nobody presents, or that
// comes after the time-out, is booked here without a popup, once. Main thread only.
class DailyBonusClaims : public Singleton<DailyBonusClaims> {
  public:
    static constexpr double kTimeout = 10.0;
    static constexpr const char* kReason = "daily";

    // Told how the claim ended, once; answers whether the grant is presented (the popup that
    // asked is still open and takes it).
    using Answer = std::function<bool(const StateRequest::Result&)>;

    // False when the same claim is under way or may still be answered: nothing is sent and
    // `answered` hears Busy on the next frame.
    bool ClaimToday(Answer answered);
    bool ClaimMilestone(int32_t bonusDay, Answer answered);
    bool InFlight() const;

    // Credits what a grant holds without presenting it; cards and boxes come with the next
    // login.
    static void BookQuietly(const std::vector<Item>& items);

  private:
    friend class Singleton<DailyBonusClaims>;
    DailyBonusClaims() = default;

    static RequestRules Rules(RequestRules::Overlay overlay);
    bool Send(StateRequest& request, const std::string& key, std::shared_ptr<QKC2S> message,
              Answer answered);
    // The items a successful reply of either claim grants; none for a refusal.
    static std::vector<Item> GrantOf(const NetManager::S2CPtr& reply);

    StateRequest _today{"QKS2CClaimDailyBonus", Rules(RequestRules::Overlay::None)};
    StateRequest _milestone{"QKS2CClaimAccumulativeBonus",
                            Rules(RequestRules::Overlay::AfterDelay)};
    std::string _milestoneKey;
};

}  // namespace tolvaro
