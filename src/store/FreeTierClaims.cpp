/*
 * Sends claims for free pack tiers and sees that a grant reaches the player whether or not the
 * asking popup still exists. An answer in time goes to the popup's callback first and to
 * StoreManager if the callback declines it. An answer after the time-out goes to BookQuietly(),
 * which updates the records and shows nothing.
 */
#include "store/FreeTierClaims.h"

#include <memory>

#include "cards/CardManager.h"
#include "engine/Log.h"
#include "events/ActivityManager.h"
#include "net/messages/StoreMessages.h"
#include "profile/HProfileManager.h"
#include "store/StoreManager.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "FreeTierClaims";
constexpr const char* kRewardReason = "multi_tiers_pack";

RequestRules ClaimRules() {
    RequestRules rules;
    rules.timeoutSec = FreeTierClaims::kClaimTimeout;
    rules.overlay = RequestRules::Overlay::AtOnce;
    return rules;
}

}  // namespace

FreeTierClaims::FreeTierClaims() : _claims("QKS2CPurchaseGrant", ClaimRules()) {}

void FreeTierClaims::Claim(int32_t activityId, int32_t tierIndex, const std::string& productId,
                           Answer answered) {
    auto request = std::make_shared<QKC2SClaimMultiTierFree>();
    request->islandId = HProfileManager::HasInstance() ? HProfileManager::Instance().IslandId() : 0;
    request->activityId = activityId;
    request->tierIndex = tierIndex;
    request->productId = productId;
    // The key joins pack and tier, such as "12/3", so a pending claim blocks only its own tier and
    // not the others of the pack.
    _claims.Send(
        std::to_string(activityId) + "/" + std::to_string(tierIndex), request,
        [answered = std::move(answered)](const StateRequest::Result& result) {
            // True means the popup has taken over the result, failures included; presenting the
            // grant here as well would show it twice.
            if (answered && answered(result))
                return;
            // The popup went while the claim was answered: the goods are still the player's,
            // presented by the store.
            auto grant = result.As<QKS2CPurchaseGrant>();
            if (result.Succeeded() && grant && StoreManager::HasInstance())
                StoreManager::Instance().onPurchaseGranted(grant);
        },
        &FreeTierClaims::BookQuietly);
}

void FreeTierClaims::BookQuietly(const NetManager::S2CPtr& reply) {
    auto grant = std::dynamic_pointer_cast<QKS2CPurchaseGrant>(reply);
    // A reply of another type is treated like a refusal: it is logged and nothing is booked.
    if (!grant || !grant->Succeed()) {
        Log::Info(kTag, "Claim(): the claim that timed out was refused; nothing changes");
        return;
    }
    Log::Info(kTag, "Claim(): the claim of " + grant->productId +
                        " that timed out was granted; booked without a popup");
    // The activity list is optional; the goods below are booked with or without it.
    if (grant->activityList && ActivityManager::HasInstance())
        ActivityManager::Instance().updateActivitys(*grant->activityList);
    // Cards and boxes too: nothing presents them later.
    CardManager::Instance().BookQuietly(grant->items, kRewardReason);
}

}  // namespace tolvaro
