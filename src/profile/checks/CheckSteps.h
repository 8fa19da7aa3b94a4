#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/ServiceHooks.h"
#include "profile/Reward.h"

namespace tolvaro {

void LogWaitingCheckStep(const char* name);

// The check queues' steps that belong to services not built yet: the one list of them. Each
// is filled by the service it names (in its own set-up or in the client's composition); while
// one is unset the queue logs that the step waits for its service and goes on at once.
// Every step given a `next` calls it exactly once, when its popup closes or at once when it
// has nothing to show; the queue ignores a second call.
struct CheckSteps {
    using Action = std::function<void()>;
    using Step = std::function<void(Action next)>;

    // Live events (ActivityManager): the registry's own steps and those of the island rush,
    // the coupon and the island master are filled by the composition's event wiring; the
    // others wait for their classes.
    std::function<void()> requestFutureActivity;
    Step eventRewards;           // every event with a reward to show, one after another
    Step tournamentFinalReward;  // the event holding a final reward
    Step couponIntroduce;        // the coupon event's introduction unless applied
    Step eventValueChanges;      // events whose values changed, one after another
    std::function<void(const Reward& reward, Action next)> islandMasterReward;
    std::function<void(int32_t islandId, Action next)> islandRush;
    std::function<void()> itemJoinActivity;  // waiting event items join after login
    // Battle pass.
    Step battlePassSafeBox;
    // Voyage treasure: the archive popup (`then(dropRest)`: the player goes on with the voyage)
    // and the finished voyage's rewards on the way back to the main scene.
    std::function<void(std::function<void(bool dropRest)> then)> voyageArchive;
    Step voyageResult;

    // Store, offers and rewarded videos (StoreManager, AdManager).
    std::function<void(const std::string& key, const std::string& value)> cacheOrderContext;
    std::function<void()> clearOrderContext;
    // Opens the first-purchase offer when available and then calls `next` on close; false when
    // there was nothing to show (then `next` is not called).
    std::function<bool(Action next)> firstPurchaseOffer;
    Step specialOffers;
    Step multiTierPacks;
    Step achievementPack;
    Step discountSpinProduct;
    std::function<void(int64_t price, Action next)> discountCoinProduct;
    Step triggerPack;
    Step moreSpinsVideo;
    Step moreCoinsVideo;

    // Card album (CardManager).
    std::function<void(const std::vector<Reward>& packs, Action next)> cardPackRewards;
    Step cardForChestIntroduce;
    Step cardTip;
    std::function<bool()> cardsUnlocked;
    std::function<void()> cardGroupPopup;

    // Social (FacebookManager, SocialRewardManager): filled by the composition's social wiring.
    std::function<void(const Reward& reward, bool afterGuide, Action next)> bindReward;
    std::function<void(const Reward& reward, Action next)> newJoinReward;
    Step resolveFanpageReward;
    Step likeUsPopup;
    Step rateUsPopup;
    Step bindSocial;  // when not logged in with the social network
    std::function<void(const std::string& from, Action next)> invitePopup;

    // Pets (PetManager) and the island-message service that holds the pet's defence result.
    std::function<void(int32_t petCoins, Action next)> petDefenseResult;
    Step petUnlock;
    Step islandMessages;

    // Every step by name, with whether it is set.
    HookTable Hooks() const;
};

CheckSteps& checkSteps();

// Runs a step through its service, or, while that service is missing, logs the wait and goes
// on at once.
template <class Slot, class... Args>
void RunCheckStep(const char* name, const Slot& slot, CheckSteps::Action next, Args&&... args) {
    if (!slot) {
        LogWaitingCheckStep(name);
        next();
        return;
    }
    slot(std::forward<Args>(args)..., std::move(next));
}

}  // namespace tolvaro
