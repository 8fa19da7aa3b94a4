/*
 * Turns each moment into an event on the bus. A moment with details carries them in a record on
 * this function's stack, so a listener must take what it needs before the raise returns and must
 * not keep the pointer.
 */
#include "core/CheckMoments.h"

#include <utility>

#include "core/EventManager.h"

namespace tolvaro::checks {
namespace {

using Keys = EventManager::Keys;

void Raise(std::string_view moment, IEventParam* param = nullptr) {
    EventManager::Instance().TriggerEvent(moment, param);
}

}  // namespace

void ShowAfterLoginPop(std::function<void()> callback) {
    AfterLoginPopParam param;
    param.callback = std::move(callback);
    Raise(Keys::ShowAfterLoginPop, &param);
    // A listener that takes over the callback must move it out and leave the field empty; if it
    // merely copied it, the callback would run here as well.
    if (param.callback)
        std::exchange(param.callback, nullptr)();
}

void ShowSwitchIslandPopup() {
    Raise(Keys::ShowSwitchIslandPopup);
}

void ShowAfterRaidPop() {
    Raise(Keys::ShowAfterRaidPop);
}

void ShowLackSpinTips() {
    Raise(Keys::ShowLackSpinTips);
}

void ShowLackCoinTips(int64_t price, const std::string& type, int32_t buildingIndex,
                      int32_t buildingLevel) {
    LackCoinTipsParam param;
    param.price = price;
    param.type = type;
    param.buildingIndex = buildingIndex;
    param.buildingLevel = buildingLevel;
    Raise(Keys::ShowLackCoinTips, &param);
}

void ShowAfterGuideReward() {
    Raise(Keys::ShowAfterGuideReward);
}

void ShowReturnMainScenePop() {
    Raise(Keys::ShowReturnMainScenePop);
}

void CheckPetDefenseInSlot(bool checkSlotIdle) {
    PetDefenseInSlotParam param;
    param.checkSlotIdle = checkSlotIdle;
    Raise(Keys::CheckPetDefenseInSlot, &param);
}

void ShowFriendJoinedReward() {
    Raise(Keys::ShowFriendJoinedReward);
}

void CacheBindFBReward() {
    Raise(Keys::CacheBindFBReward);
}

}  // namespace tolvaro::checks
