/*
 * Binds the moments raised on the event bus to the CheckManager methods that run them, unpacking
 * each moment's parameter where it has one.
 */
#include <utility>

#include "app/checks/CheckManager.h"
#include "core/CheckMoments.h"
#include "core/EventManager.h"

namespace tolvaro {

// The features raise their moments below the queues; each runs its queue here, as it is raised.
void CheckManager::ListenToMoments() {
    using Keys = EventManager::Keys;
    auto& em = EventManager::Instance();
    auto listen = [&](std::string_view moment, EventManager::Callback run) {
        // The listeners capture `this`, so their connections are kept in a member of the same
        // instance.
        _connections += em.AddListener(moment, std::move(run));
    };
    listen(Keys::ShowAfterLoginPop, [this](IEventParam* p) {
        auto* param = dynamic_cast<AfterLoginPopParam*>(p);
        // The callback is moved out of the parameter, so one parameter object yields it once;
        // without a parameter the moment still runs, with an empty callback.
        showAfterLoginPop(param ? std::exchange(param->callback, nullptr) : Action{});
    });
    listen(Keys::ShowSwitchIslandPopup, [this](IEventParam*) { showSwitchIslandPopup(); });
    listen(Keys::ShowAfterRaidPop, [this](IEventParam*) { showAfterRaidPop(); });
    listen(Keys::ShowLackSpinTips, [this](IEventParam*) { showLackSpinTips(); });
    listen(Keys::ShowLackCoinTips, [this](IEventParam* p) {
        // Without its parameter this moment is dropped, as there is no price or building to work
        // with.
        if (auto* param = dynamic_cast<LackCoinTipsParam*>(p))
            showLackCoinTips(param->price, param->type, param->buildingIndex, param->buildingLevel);
    });
    listen(Keys::ShowAfterGuideReward, [this](IEventParam*) { showAfterGuideReward(); });
    listen(Keys::ShowReturnMainScenePop, [this](IEventParam*) { showReturnMainScenePop(); });
    listen(Keys::CheckPetDefenseInSlot, [this](IEventParam* p) {
        auto* param = dynamic_cast<PetDefenseInSlotParam*>(p);
        // A missing parameter counts as checkSlotIdle == false; the empty callback becomes a no-op
        // in checkPetDefenseInSlot.
        checkPetDefenseInSlot(param && param->checkSlotIdle, {});
    });
    listen(Keys::ShowFriendJoinedReward, [this](IEventParam*) { showFriendJoinedReward(); });
    listen(Keys::CacheBindFBReward, [this](IEventParam*) { cacheBindFBReward(); });
}

}  // namespace tolvaro
