/*
 * Sends reward claims, each keyed by its reward id, and makes sure that a reward is booked once
 * per run. A reply in time goes through OnDone(), which asks the screen whether to present the
 * items; a late one goes through OnLateReply(), which never asks. Both take their items from
 * GrantOf(), which records the id in _granted, so a grant has to pass through it exactly once per
 * reply.
 */
#include "social/RewardClaims.h"

#include <utility>

#include "engine/Log.h"
#include "net/messages/GeneralMessages.h"
#include "social/QuietGrant.h"
#include "ui/EffectManager.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "RewardClaims";

std::string RewardText(int64_t rewardId) {
    return "the claim of reward " + std::to_string(rewardId);
}

RequestRules ClaimRules() {
    RequestRules rules;
    rules.timeoutSec = RewardClaims::kTimeout;
    rules.lateWindowSec = RewardClaims::kLateWindowSec;
    // The server grants a reward once, so a claim the connection took goes again.
    rules.reloginResends = 1;
    return rules;
}

}  // namespace

RewardClaims::RewardClaims() : _request("QKS2CClaimRewards", ClaimRules()) {}

bool RewardClaims::Claim(int64_t rewardId, std::string reason, Answer answered, Action presented) {
    // Another screen may have claimed the same reward; its claim stays the only one, and this
    // caller's callbacks are dropped.
    if (InFlight(rewardId))
        return false;
    if (AwaitingLateReply(rewardId)) {
        Log::Error(kTag, "Claim(): " + RewardText(rewardId) +
                             " that timed out may still be answered; not sent again");
        return false;
    }
    if (!NetManager::HasInstance()) {
        Log::Error(kTag, "Claim(): no connection to claim reward " + std::to_string(rewardId));
        return false;
    }
    auto request = std::make_shared<QKC2SClaimRewards>();
    request->rewardIds = {rewardId};
    return _request.Send(
        Key(rewardId), request,
        [this, rewardId, reason, answered = std::move(answered),
         presented = std::move(presented)](const StateRequest::Result& result) mutable {
            OnDone(rewardId, reason, answered, std::move(presented), result);
        },
        [this, rewardId, reason](const NetManager::S2CPtr& reply) {
            OnLateReply(rewardId, reason, reply);
        });
}

void RewardClaims::OnDone(int64_t rewardId, const std::string& reason, const Answer& answered,
                          Action presented, const StateRequest::Result& result) {
    Result told;
    told.reply = result.reply;
    switch (result.outcome) {
        case StateRequest::Outcome::Succeeded:
            told.outcome = Outcome::Granted;
            break;
        case StateRequest::Outcome::Refused:
            told.outcome = Outcome::Refused;
            break;
        // Every other outcome is told as TimedOut, the default of Result, with no items.
        default:
            Log::Info(kTag, RewardText(rewardId) + " " + ToString(result.outcome));
            if (answered)
                answered(told);
            return;
    }
    // A success whose reply has another type carries no grant that could be read, so the screen is
    // told it was refused.
    if (!result.As<QKS2CClaimRewards>()) {
        Log::Error(kTag, "Claim(): the reply to " + RewardText(rewardId) + " is not a claim reply");
        told.outcome = Outcome::Refused;
    }
    // Runs before the answer, so the screen gets the items and Granted() is already true inside
    // its callback.
    told.items = GrantOf(rewardId, result.reply);
    const bool present = answered ? answered(told) : false;
    // The outcome can be Granted and still have no items, when the reply doesn't list the reward
    // or it was booked before.
    if (!told.items)
        return;
    const std::vector<Item> items = *told.items;
    if (!present) {
        Log::Info(kTag, RewardText(rewardId) + " was granted; no screen presents it");
        BookQuietly(rewardId, items, reason);
        return;
    }
    EffectManager::Instance().showRewardAnim(items, std::move(presented), reason);
}

void RewardClaims::OnLateReply(int64_t rewardId, const std::string& reason,
                               const NetManager::S2CPtr& reply) {
    // If the reward was already recorded in this run, this gives null and nothing is booked a
    // second time.
    const std::vector<Item>* items = GrantOf(rewardId, reply);
    if (!items) {
        Log::Info(kTag, RewardText(rewardId) + " that timed out granted nothing");
        return;
    }
    Log::Info(kTag, RewardText(rewardId) + " that timed out was granted; booked without a popup");
    BookQuietly(rewardId, *items, reason);
}

// Not a plain getter: the first successful call for an id marks it as granted. For reward 7 the
// first reply gives its items and the second gives null. The pointer belongs to the reply and is
// valid only while that is held.
const std::vector<Item>* RewardClaims::GrantOf(int64_t rewardId, const NetManager::S2CPtr& reply) {
    auto claim = std::dynamic_pointer_cast<QKS2CClaimRewards>(reply);
    if (!claim || !claim->Succeed())
        return nullptr;
    // Checked before the id is recorded, so a reply that doesn't list the reward leaves it open to
    // a later claim.
    const std::vector<Item>* items = claim->ItemsOf(rewardId);
    if (!items)
        return nullptr;
    // The same reward granted twice in one run (a second popup of it) is booked once.
    if (!_granted.insert(rewardId).second) {
        Log::Info(kTag, RewardText(rewardId) + " was granted again; booked once already");
        return nullptr;
    }
    return items;
}

void RewardClaims::BookQuietly(int64_t rewardId, const std::vector<Item>& items,
                               const std::string& reason) {
    Log::Info(kTag, "reward " + std::to_string(rewardId) + " is booked without its popup");
    BookGrantQuietly(items, reason);
}

}  // namespace tolvaro
