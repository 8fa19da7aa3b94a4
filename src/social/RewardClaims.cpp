#include "social/RewardClaims.h"

#include <utility>

#include "core/CheckQueues.h"
#include "engine/Log.h"
#include "net/messages/GeneralMessages.h"
#include "profile/HProfileManager.h"
#include "ui/EffectManager.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "RewardClaims";

std::string RewardText(int64_t rewardId) {
    return "the claim of reward " + std::to_string(rewardId);
}

// What a profile batch credits by itself; cards, chests and boxes come with their own
// presentation and are granted to the player at the next login when none is shown.
bool BooksWithoutPresentation(ItemType type) {
    switch (type) {
        case ItemType::Coin:
        case ItemType::Spins:
        case ItemType::Gem:
        case ItemType::Pet:
        case ItemType::PetExp:
        case ItemType::PetFoodComm:
        case ItemType::Star:
            return true;
        default:
            return false;
    }
}

}  // namespace

bool RewardClaims::Claim(int64_t rewardId, std::string reason, Answer answered, Action presented) {
    if (InFlight(rewardId))
        return false;
    if (_late.Holds(rewardId)) {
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
    Pending& pending = _claims[rewardId];
    pending.answered = std::move(answered);
    pending.presented = std::move(presented);
    pending.request = NetRequestProcessor::Create(
        request, [this, rewardId](const std::string&) { OnTimedOut(rewardId); },
        "QKS2CClaimRewards",
        [this, rewardId, reason](const NetManager::S2CPtr& reply) {
            OnReply(rewardId, reason, reply);
        },
        false, kTimeout);
    pending.request->SetLateReplyHandler([this, rewardId, reason](const NetManager::S2CPtr& reply) {
        OnLateReply(rewardId, reason, reply);
    });
    pending.request->Process();
    return true;
}

void RewardClaims::OnTimedOut(int64_t rewardId) {
    auto it = _claims.find(rewardId);
    if (it == _claims.end())
        return;
    Pending pending = std::move(it->second);
    _claims.erase(it);
    if (pending.request && pending.request->AwaitingLateReply())
        _late.Hold(rewardId, std::move(pending.request));
    Log::Info(kTag, RewardText(rewardId) + " timed out");
    if (pending.answered)
        pending.answered(Result{});
}

void RewardClaims::OnReply(int64_t rewardId, const std::string& reason,
                           const NetManager::S2CPtr& reply) {
    auto it = _claims.find(rewardId);
    if (it == _claims.end())
        return;
    Pending pending = std::move(it->second);
    _claims.erase(it);
    auto claim = std::dynamic_pointer_cast<QKS2CClaimRewards>(reply);
    if (!claim)
        Log::Error(kTag, "Claim(): the reply to " + RewardText(rewardId) + " is not a claim reply");
    Result result;
    result.reply = reply;
    result.outcome = claim && claim->Succeed() ? Outcome::Granted : Outcome::Refused;
    result.items = GrantOf(rewardId, reply);
    const bool present = pending.answered ? pending.answered(result) : false;
    if (!result.items)
        return;
    const std::vector<Item> items = *result.items;
    if (!present) {
        Log::Info(kTag, RewardText(rewardId) + " was granted; no screen presents it");
        BookQuietly(rewardId, items, reason);
        return;
    }
    EffectManager::Instance().showRewardAnim(items, std::move(pending.presented), reason);
}

void RewardClaims::OnLateReply(int64_t rewardId, const std::string& reason,
                               const NetManager::S2CPtr& reply) {
    if (!_late.Settle(rewardId))
        return;
    const std::vector<Item>* items = GrantOf(rewardId, reply);
    if (!items) {
        Log::Info(kTag, RewardText(rewardId) + " that timed out granted nothing");
        return;
    }
    Log::Info(kTag, RewardText(rewardId) + " that timed out was granted; booked without a popup");
    BookQuietly(rewardId, *items, reason);
}

const std::vector<Item>* RewardClaims::GrantOf(int64_t rewardId, const NetManager::S2CPtr& reply) {
    auto claim = std::dynamic_pointer_cast<QKS2CClaimRewards>(reply);
    if (!claim || !claim->Succeed())
        return nullptr;
    const std::vector<Item>* items = claim->ItemsOf(rewardId);
    if (!items)
        return nullptr;
    // The same reward granted twice in one run (a second popup of it) is booked once.
    if (!_granted.insert(rewardId).second || !checks::MarkRewardPresented(rewardId)) {
        Log::Info(kTag, RewardText(rewardId) + " was granted again; booked once already");
        return nullptr;
    }
    return items;
}

void RewardClaims::BookQuietly(int64_t rewardId, const std::vector<Item>& items,
                               const std::string& reason) {
    HProfileManager& profiles = HProfileManager::Instance();
    std::vector<Item> booked;
    for (const Item& item : items) {
        // A batch leaves stars to their presentation; taken one by one they are booked.
        if (item.itemType == ItemType::Star)
            profiles.addOneRewardItem(item, reason);
        else if (BooksWithoutPresentation(item.itemType))
            booked.push_back(item);
        else
            Log::Info(kTag, "reward " + std::to_string(rewardId) + ": an item of type " +
                                std::to_string(static_cast<int>(item.itemType)) +
                                " shows at the next login");
    }
    profiles.addRewardItems(booked, reason);
}

}  // namespace tolvaro
