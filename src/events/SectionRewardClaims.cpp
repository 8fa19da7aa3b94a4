/*
 * Sends an event's two kinds of reward claim and makes sure a granted reward is booked even if no
 * popup shows it. Both kinds go through the same templates, send, onAnswer and onLateReply; the
 * overloads of applyGrant and GrantOf supply what differs per reply type. A grant first updates
 * the event's record, then goes to the caller's Answer, and is booked quietly if that declines or
 * the reply came late. Requests are keyed by event id, so events don't block one another.
 */
#include "events/SectionRewardClaims.h"

#include <utility>

#include "core/LogManager.h"
#include "engine/Log.h"
#include "events/ActivityManager.h"
#include "events/ClaimRefusal.h"
#include "events/CollectActivity.h"
#include "model/GameUtil.h"
#include "net/messages/ActivityMessages.h"
#include "social/QuietGrant.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "SectionRewardClaims";

// The waiting overlay only once a claim takes a while; the player taps again after a failure.
RequestRules ClaimRules() {
    RequestRules rules;
    rules.timeoutSec = SectionRewardClaims::kTimeout;
    rules.overlay = RequestRules::Overlay::AfterDelay;
    return rules;
}

std::string ClaimText(int32_t activityId) {
    return "the claim of event " + std::to_string(activityId);
}

}  // namespace

// The reply names must match the Reply types that claim and claimCompleted pass to send; otherwise
// the casts in onAnswer and onLateReply give null and a grant is not applied. With two separate
// request objects, one event can have a claim of each kind under way at once.
SectionRewardClaims::SectionRewardClaims()
    : _sections("QKS2CClaimActivityReward", ClaimRules()),
      _completed("QKS2CClaimCollectActivityReward", ClaimRules()) {}

bool SectionRewardClaims::inFlight(int32_t activityId) const {
    return _sections.InFlight(std::to_string(activityId));
}

bool SectionRewardClaims::completedInFlight(int32_t activityId) const {
    return _completed.InFlight(std::to_string(activityId));
}

bool SectionRewardClaims::claim(int32_t activityId, Answer answer) {
    auto request = std::make_shared<QKC2SClaimActivityReward>();
    request->activityId = activityId;
    return send<QKS2CClaimActivityReward>(_sections, activityId, request, std::move(answer));
}

bool SectionRewardClaims::claimCompleted(int32_t activityId, Answer answer) {
    auto request = std::make_shared<QKC2SClaimCollectActivityReward>();
    request->activityId = activityId;
    return send<QKS2CClaimCollectActivityReward>(_completed, activityId, request,
                                                 std::move(answer));
}

// Returns true only when the request was handed over. On false the Answer is never called, so the
// caller has to undo any waiting state itself.
template <class Reply>
bool SectionRewardClaims::send(StateRequest& requests, int32_t activityId,
                               std::shared_ptr<QKC2S> request, Answer answer) {
    const std::string key = std::to_string(activityId);
    if (!NetManager::HasInstance()) {
        Log::Error(kTag, ClaimText(activityId) + ": no connection to claim with");
        return false;
    }
    // Busy covers more than a claim still waiting: one that timed out may yet be answered, and
    // sending again could have the same reward claimed twice.
    if (requests.Busy(key)) {
        Log::Warning(kTag, ClaimText(activityId) +
                               " is under way or may still be answered; it is not sent again");
        return false;
    }
    // Only the first callback carries the caller's Answer. The late one does without it, because
    // by then the caller has already been told about the time-out.
    requests.Send(
        key, std::move(request),
        [this, activityId, answer = std::move(answer)](const StateRequest::Result& result) {
            onAnswer<Reply>(activityId, result, answer);
        },
        [this, activityId](const NetManager::S2CPtr& reply) {
            onLateReply<Reply>(activityId, reply);
        });
    return true;
}

// Answer returns true when it takes over presenting the grant. False, or no Answer at all, means
// nobody shows it, so the items are booked here; without that the player would not see them in the
// balance. After a failure the return value is ignored.
template <class Reply>
void SectionRewardClaims::onAnswer(int32_t activityId, const StateRequest::Result& result,
                                   const Answer& answer) {
    auto reply = result.As<Reply>();
    if (result.Succeeded() && reply) {
        // The record is updated before the Answer runs, so a popup opened from it already reads
        // the event's new state.
        const std::string reason = applyGrant(activityId, *reply);
        if (!answer || !answer(result)) {
            Log::Info(kTag, "the claim of event " + std::to_string(activityId) +
                                " was granted; no popup presents it");
            BookGrantQuietly(GrantOf(*reply), reason);
        }
        return;
    }
    if (result.outcome == StateRequest::Outcome::Refused) {
        Log::Error(kTag, "the claim of event " + std::to_string(activityId) + " failed, code " +
                             std::to_string(result.ErrorCode()));
        // A refusal can still carry the server's record and balances, which are used to bring the
        // local state back in line. A time-out has no reply to take them from.
        if (reply)
            ResyncAfterRefusedClaim(reply->activityData, reply->spins, reply->coins);
    }
    if (answer)
        answer(result);
}

// Does the same as a timely grant, except that it always books quietly. A late refusal is only
// logged.
template <class Reply>
void SectionRewardClaims::onLateReply(int32_t activityId, const NetManager::S2CPtr& base) {
    auto reply = std::dynamic_pointer_cast<Reply>(base);
    if (!reply || !reply->Succeed()) {
        Log::Info(kTag, "the claim of event " + std::to_string(activityId) +
                            " was refused after its time-out");
        return;
    }
    Log::Info(kTag, "the claim of event " + std::to_string(activityId) +
                        " was granted after its time-out; booked quietly");
    const std::string reason = applyGrant(activityId, *reply);
    BookGrantQuietly(GrantOf(*reply), reason);
}

std::string SectionRewardClaims::applyGrant(int32_t activityId,
                                            const QKS2CClaimActivityReward& reply) {
    ActivityManager& events = ActivityManager::Instance();
    std::string reason;
    // The log has to come before updateOneActivity: it reports the count, index and maximum of the
    // section being claimed, and the update brings in the reply's record. The event may be gone by
    // now; the log is then skipped but the record is still passed on.
    if (const ActivityBase* event = events.getActivity(activityId)) {
        reason = event->getActivityName();
        if (const std::optional<ActivityData>& before = event->getActivityData())
            LogManager::logActivityCollect(before->collectCount, before->collectRewardIndex, reason,
                                           activityId, before->collectMax);
    }
    events.updateOneActivity(reply.activityData, true);
    return reason;
}

std::string SectionRewardClaims::applyGrant(int32_t activityId,
                                            const QKS2CClaimCollectActivityReward& reply) {
    ActivityManager& events = ActivityManager::Instance();
    std::string reason;
    // Here the event logs itself, which needs the collect type; for another type, or no event, the
    // cast is null and no log is written. As above, it runs before the record changes.
    if (const auto* event = dynamic_cast<const CollectActivity*>(events.getActivity(activityId))) {
        reason = event->getActivityName();
        event->logActivityCollect();
    }
    events.updateOneActivity(reply.activityData, true);
    return reason;
}

std::vector<Item> SectionRewardClaims::GrantOf(const QKS2CClaimActivityReward& reply) {
    std::vector<Item> items = reply.items.value_or(std::vector<Item>{});
    // When both lists have entries, the result is the first of each: items A and B with boom item
    // C give A and C. In other cases the plain items are returned, an absent list counting as
    // empty.
    if (reply.boomItems && !reply.boomItems->empty() && !items.empty())
        return {items.front(), reply.boomItems->front()};
    return items;
}

std::vector<Item> SectionRewardClaims::GrantOf(const QKS2CClaimCollectActivityReward& reply) {
    return GameUtil::mergeItems({}, reply.items.value_or(std::vector<Item>{}));
}

}  // namespace tolvaro
