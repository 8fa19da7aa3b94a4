/*
 * Sends the two daily bonus claims through one shared path, so that a successful grant is either
 * taken by the popup that asked or booked into the profile here. An answer in time goes first to
 * the caller's callback, and the items are booked quietly only if that does not take them. An
 * answer after the time-out skips the callback and is booked directly. Both ways read the items
 * through GrantOf(), which gives none for a refused or missing reply.
 */
#include "rewards/DailyBonusClaims.h"

#include <utility>

#include "engine/Log.h"
#include "net/messages/DailyMessages.h"
#include "profile/HProfileManager.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "DailyBonusClaims";
constexpr const char* kTodayKey = "today";

}  // namespace

RequestRules DailyBonusClaims::Rules(RequestRules::Overlay overlay) {
    RequestRules rules;
    rules.timeoutSec = kTimeout;
    rules.overlay = overlay;
    return rules;
}

bool DailyBonusClaims::ClaimToday(Answer answered) {
    return Send(_today, kTodayKey, std::make_shared<QKC2SClaimDailyBonus>(), std::move(answered));
}

bool DailyBonusClaims::ClaimMilestone(int32_t bonusDay, Answer answered) {
    auto request = std::make_shared<QKC2SClaimAccumulativeBonus>();
    request->bonusDay = bonusDay;
    // Kept in a member because InFlight() has to ask with the key the claim was sent under.
    _milestoneKey = "day " + std::to_string(bonusDay);
    return Send(_milestone, _milestoneKey, std::move(request), std::move(answered));
}

bool DailyBonusClaims::InFlight() const {
    return _today.InFlight(kTodayKey) || _milestone.InFlight(_milestoneKey);
}

bool DailyBonusClaims::Send(StateRequest& request, const std::string& key,
                            std::shared_ptr<QKC2S> message, Answer answered) {
    // Copied into both callbacks, which can run after this function has returned.
    const std::string name = request.ReplyName();
    return request.Send(
        key, std::move(message),
        [name, answered = std::move(answered)](const StateRequest::Result& result) {
            // True means the popup takes over crediting the grant, so booking it here as well
            // would pay it twice.
            if (answered && answered(result))
                return;
            const std::vector<Item> items = GrantOf(result.reply);
            if (items.empty())
                return;
            Log::Info(kTag, name + " was granted; no popup presents it");
            BookQuietly(items);
        },
        [name](const NetManager::S2CPtr& reply) {
            const std::vector<Item> items = GrantOf(reply);
            Log::Info(kTag, name + " that timed out was answered; " +
                                (items.empty() ? "nothing granted" : "booked without a popup"));
            BookQuietly(items);
        });
}

std::vector<Item> DailyBonusClaims::GrantOf(const NetManager::S2CPtr& reply) {
    if (!reply || !reply->Succeed())
        return {};
    if (auto today = std::dynamic_pointer_cast<QKS2CClaimDailyBonus>(reply))
        return today->items;
    // The milestone reply may come without an item list; that counts as an empty grant.
    if (auto milestone = std::dynamic_pointer_cast<QKS2CClaimAccumulativeBonus>(reply))
        return milestone->items.value_or(std::vector<Item>{});
    return {};
}

void DailyBonusClaims::BookQuietly(const std::vector<Item>& items) {
    if (!items.empty())
        HProfileManager::Instance().addRewardItems(items, kReason);
}

}  // namespace tolvaro
