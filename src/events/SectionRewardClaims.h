#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/Item.h"
#include "net/StateRequest.h"

namespace tolvaro {

class QKS2CClaimActivityReward;

// The claims of reached sections' rewards (collect events, the tournament), owned by the
// registry, which applies their replies whatever became of the popup that asked: a grant moves
// the event's record on here and goes to the popup to present, or is booked without a popup
// when the popup has gone; a grant after the time-out is booked once, quietly; a refusal's
// record, spins and coins are taken over here. Main thread only.
class SectionRewardClaims {
  public:
    static constexpr double kTimeout = 20.0;

    // Told once how the claim ended (never Busy); returns whether the asker presents a grant
    // itself.
    using Answer = std::function<bool(const StateRequest::Result& result)>;

    SectionRewardClaims();

    // Sends the claim of `activityId`'s reached section. False, with nothing sent and no
    // answer, while its claim is under way or may still be answered, or without a connection.
    bool claim(int32_t activityId, Answer answer);
    bool inFlight(int32_t activityId) const;
    bool awaitingReply(int32_t activityId) const;

    // What a granted claim pays: the section's first item with the reward boom's first item
    // beside it when the boom paid one, else every item.
    static std::vector<Item> GrantOf(const QKS2CClaimActivityReward& reply);

  private:
    void onAnswer(int32_t activityId, const StateRequest::Result& result, const Answer& answer);
    void onLateReply(int32_t activityId, const NetManager::S2CPtr& reply);
    // Logs the claim and hands the reply's record to the registry; the event's name, for the
    // booking.
    static std::string applyGrant(int32_t activityId, const QKS2CClaimActivityReward& reply);

    StateRequest _requests;
};

}  // namespace tolvaro
