/*
 * Forwards each moment to a hook held in one shared CheckQueues object. Whoever owns the queues
 * fills in the hooks; a moment whose hook is unset passes without effect, except that the login's
 * callback then runs directly.
 */
#include "core/CheckQueues.h"

#include <utility>

#include "core/HookTables.h"

namespace tolvaro {
namespace {

template <class Hook, class... A>
void CallIfSet(const Hook& hook, A&&... a) {
    // Calling an empty std::function would throw, so an unset hook is skipped.
    if (hook)
        hook(std::forward<A>(a)...);
}

}  // namespace

// Built on first use, so it can be reached even while other files' statics are still being
// initialised.
CheckQueues& checkQueues() {
    static CheckQueues queues;
    return queues;
}

namespace {
// Constructed at static initialisation, so the table is registered without a call from elsewhere.
const HookTables::Registration registration{HookTables::Of<&checkQueues>()};
}  // namespace

// The names are written by hand: a new hook needs its own entry here to appear in the table.
HookTable CheckQueues::Hooks() const {
    return HookTable::Of("CheckQueues", *this)
        .Add("showAfterLoginPop", showAfterLoginPop)
        .Add("showSwitchIslandPopup", showSwitchIslandPopup)
        .Add("showAfterRaidPop", showAfterRaidPop)
        .Add("showLackSpinTips", showLackSpinTips)
        .Add("showLackCoinTips", showLackCoinTips)
        .Add("showAfterGuideReward", showAfterGuideReward)
        .Add("showReturnMainScenePop", showReturnMainScenePop)
        .Add("checkPetDefenseInSlot", checkPetDefenseInSlot)
        .Add("showFriendJoinedReward", showFriendJoinedReward)
        .Add("cacheBindFBReward", cacheBindFBReward)
        .Add("checkPopCardGroup", checkPopCardGroup);
}

namespace checks {

void ShowAfterLoginPop(CheckQueues::Action callback) {
    // Once a hook is set, running the callback is its responsibility. Without one the callback
    // runs at once, so whatever follows the login is not held up.
    if (const auto& hook = checkQueues().showAfterLoginPop)
        hook(std::move(callback));
    else if (callback)
        callback();
}

void ShowSwitchIslandPopup() {
    CallIfSet(checkQueues().showSwitchIslandPopup);
}

void ShowAfterRaidPop() {
    CallIfSet(checkQueues().showAfterRaidPop);
}

void ShowLackSpinTips() {
    CallIfSet(checkQueues().showLackSpinTips);
}

void ShowLackCoinTips(int64_t price, const std::string& type, int32_t buildingIndex,
                      int32_t buildingLevel) {
    CallIfSet(checkQueues().showLackCoinTips, price, type, buildingIndex, buildingLevel);
}

void ShowAfterGuideReward() {
    CallIfSet(checkQueues().showAfterGuideReward);
}

void ShowReturnMainScenePop() {
    CallIfSet(checkQueues().showReturnMainScenePop);
}

void CheckPetDefenseInSlot(bool checkSlotIdle) {
    CallIfSet(checkQueues().checkPetDefenseInSlot, checkSlotIdle);
}

void ShowFriendJoinedReward() {
    CallIfSet(checkQueues().showFriendJoinedReward);
}

void CacheBindFBReward() {
    CallIfSet(checkQueues().cacheBindFBReward);
}

void CheckPopCardGroup() {
    CallIfSet(checkQueues().checkPopCardGroup);
}

}  // namespace checks
}  // namespace tolvaro
