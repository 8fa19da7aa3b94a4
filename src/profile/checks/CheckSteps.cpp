/*
 * Holds the one table of step slots that services fill and the check queues call, and lists those
 * slots by name. A service assigns its function through checkSteps(); RunCheckStep then calls it,
 * or logs the wait while the slot is still empty.
 */
#include "profile/checks/CheckSteps.h"

#include "engine/Log.h"

namespace tolvaro {

// Logs at info level, as an unset step is an expected state and not an error.
void LogWaitingCheckStep(const char* name) {
    Log::Info("CheckManager",
              std::string("step ") + name + " waits for its service; the queue goes on");
}

// Built on first use, so set-up code may fill slots at any point of start-up. Every caller gets
// the same object, and references to it, like those the step lambdas keep, stay valid between
// calls.
CheckSteps& checkSteps() {
    static CheckSteps steps;
    return steps;
}

// The list is kept by hand: a slot added to the struct also needs a line here, or the table will
// not show it. The compiler does not check that a name matches its field.
HookTable CheckSteps::Hooks() const {
    return HookTable::Of("CheckSteps", *this)
        .Add("requestFutureActivity", requestFutureActivity)
        .Add("eventRewards", eventRewards)
        .Add("tournamentFinalReward", tournamentFinalReward)
        .Add("couponIntroduce", couponIntroduce)
        .Add("eventValueChanges", eventValueChanges)
        .Add("islandMasterReward", islandMasterReward)
        .Add("islandRush", islandRush)
        .Add("itemJoinActivity", itemJoinActivity)
        .Add("battlePassSafeBox", battlePassSafeBox)
        .Add("voyageArchive", voyageArchive)
        .Add("voyageResult", voyageResult)
        .Add("cacheOrderContext", cacheOrderContext)
        .Add("clearOrderContext", clearOrderContext)
        .Add("firstPurchaseOffer", firstPurchaseOffer)
        .Add("specialOffers", specialOffers)
        .Add("multiTierPacks", multiTierPacks)
        .Add("achievementPack", achievementPack)
        .Add("discountSpinProduct", discountSpinProduct)
        .Add("discountCoinProduct", discountCoinProduct)
        .Add("triggerPack", triggerPack)
        .Add("moreSpinsVideo", moreSpinsVideo)
        .Add("moreCoinsVideo", moreCoinsVideo)
        .Add("cardPackRewards", cardPackRewards)
        .Add("cardForChestIntroduce", cardForChestIntroduce)
        .Add("cardTip", cardTip)
        .Add("cardsUnlocked", cardsUnlocked)
        .Add("cardGroupPopup", cardGroupPopup)
        .Add("bindReward", bindReward)
        .Add("newJoinReward", newJoinReward)
        .Add("resolveFanpageReward", resolveFanpageReward)
        .Add("likeUsPopup", likeUsPopup)
        .Add("rateUsPopup", rateUsPopup)
        .Add("bindSocial", bindSocial)
        .Add("invitePopup", invitePopup)
        .Add("petDefenseResult", petDefenseResult)
        .Add("petUnlock", petUnlock)
        .Add("islandMessages", islandMessages);
}

}  // namespace tolvaro
