#include "events/SectionRewardClaims.h"

#include <utility>

#include "core/LogManager.h"
#include "engine/Log.h"
#include "events/ActivityManager.h"
#include "events/ClaimRefusal.h"
#include "events/QuietGrant.h"
#include "net/messages/ActivityMessages.h"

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
    return "the section claim of event " + std::to_string(activityId);
}

}  // namespace

SectionRewardClaims::SectionRewardClaims() : _requests("QKS2CClaimActivityReward", ClaimRules()) {}

bool SectionRewardClaims::inFlight(int32_t activityId) const {
    return _requests.InFlight(std::to_string(activityId));
}

bool SectionRewardClaims::awaitingReply(int32_t activityId) const {
    return _requests.AwaitingLateReply(std::to_string(activityId));
}

bool SectionRewardClaims::claim(int32_t activityId, Answer answer) {
    const std::string key = std::to_string(activityId);
    if (!NetManager::HasInstance()) {
        Log::Error(kTag, ClaimText(activityId) + ": no connection to claim with");
        return false;
    }
    if (_requests.Busy(key)) {
        Log::Warning(kTag, ClaimText(activityId) +
                               " is under way or may still be answered; it is not sent again");
        return false;
    }
    auto request = std::make_shared<QKC2SClaimActivityReward>();
    request->activityId = activityId;
    _requests.Send(
        key, request,
        [this, activityId, answer = std::move(answer)](const StateRequest::Result& result) {
            onAnswer(activityId, result, answer);
        },
        [this, activityId](const NetManager::S2CPtr& reply) { onLateReply(activityId, reply); });
    return true;
}

void SectionRewardClaims::onAnswer(int32_t activityId, const StateRequest::Result& result,
                                   const Answer& answer) {
    auto reply = result.As<QKS2CClaimActivityReward>();
    if (result.Succeeded() && reply) {
        const std::string reason = applyGrant(activityId, *reply);
        if (!answer || !answer(result)) {
            Log::Info(kTag, ClaimText(activityId) + " was granted; no popup presents it");
            BookGrantQuietly(GrantOf(*reply), reason);
        }
        return;
    }
    if (result.outcome == StateRequest::Outcome::Refused) {
        Log::Error(kTag,
                   ClaimText(activityId) + " failed, code " + std::to_string(result.ErrorCode()));
        if (reply)
            ResyncAfterRefusedClaim(reply->activityData, reply->spins, reply->coins);
    }
    if (answer)
        answer(result);
}

void SectionRewardClaims::onLateReply(int32_t activityId, const NetManager::S2CPtr& base) {
    auto reply = std::dynamic_pointer_cast<QKS2CClaimActivityReward>(base);
    if (!reply || !reply->Succeed()) {
        Log::Info(kTag, ClaimText(activityId) + " was refused after its time-out");
        return;
    }
    Log::Info(kTag, ClaimText(activityId) + " was granted after its time-out; booked quietly");
    const std::string reason = applyGrant(activityId, *reply);
    BookGrantQuietly(GrantOf(*reply), reason);
}

std::string SectionRewardClaims::applyGrant(int32_t activityId,
                                            const QKS2CClaimActivityReward& reply) {
    ActivityManager& events = ActivityManager::Instance();
    std::string reason;
    if (const ActivityBase* event = events.getActivity(activityId)) {
        reason = event->getActivityName();
        if (const std::optional<ActivityData>& before = event->getActivityData())
            LogManager::logActivityCollect(before->collectCount, before->collectRewardIndex, reason,
                                           activityId, before->collectMax);
    }
    events.updateOneActivity(reply.activityData, true);
    return reason;
}

std::vector<Item> SectionRewardClaims::GrantOf(const QKS2CClaimActivityReward& reply) {
    std::vector<Item> items = reply.items.value_or(std::vector<Item>{});
    if (reply.boomItems && !reply.boomItems->empty() && !items.empty())
        return {items.front(), reply.boomItems->front()};
    return items;
}

}  // namespace tolvaro
