#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/Item.h"
#include "net/StateRequest.h"

namespace tolvaro {

class QKC2S;
class QKS2CClaimActivityReward;
class QKS2CClaimCollectActivityReward;

// The claims of reached sections' rewards, owned by the registry, which applies their replies
// whatever became of the popup that asked: one section at a time (collect events, the
// tournament) or every completed section of a collect event at once. A grant moves the event's
// record on here and goes to the popup to present, or is booked without a popup when the popup
// has gone; a grant after the time-out is booked once, quietly; a refusal's record, spins and
// coins are taken over here. Main thread only.
class SectionRewardClaims {
  public:
    static constexpr double kTimeout = 20.0;

    // Told once how the claim ended (never Busy); returns whether the asker presents a grant
    // itself.
    using Answer = std::function<bool(const StateRequest::Result& result)>;

    SectionRewardClaims();

    // Sends the claim of `activityId`'s reached section, or of its completed sections. False,
    // with nothing sent and no answer, while the same claim is under way or may still be
    // answered, or without a connection.
    bool claim(int32_t activityId, Answer answer);
    bool claimCompleted(int32_t activityId, Answer answer);
    bool inFlight(int32_t activityId) const;
    bool completedInFlight(int32_t activityId) const;

    // What a granted section claim pays: the section's first item with the reward boom's first
    // item beside it when the boom paid one, else every item.
    static std::vector<Item> GrantOf(const QKS2CClaimActivityReward& reply);
    // What a granted claim of the completed sections pays, equal items summed.
    static std::vector<Item> GrantOf(const QKS2CClaimCollectActivityReward& reply);

  private:
    template <class Reply>
    bool send(StateRequest& requests, int32_t activityId, std::shared_ptr<QKC2S> request,
              Answer answer);
    template <class Reply>
    void onAnswer(int32_t activityId, const StateRequest::Result& result, const Answer& answer);
    template <class Reply>
    void onLateReply(int32_t activityId, const NetManager::S2CPtr& reply);
    // Logs the claim and hands the reply's record to the registry; the event's name, for the
    // booking.
    static std::string applyGrant(int32_t activityId, const QKS2CClaimActivityReward& reply);
    static std::string applyGrant(int32_t activityId, const QKS2CClaimCollectActivityReward& reply);

    StateRequest _sections;
    StateRequest _completed;
};

}  // namespace tolvaro
