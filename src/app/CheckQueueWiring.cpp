/*
 * Fills the check queue table with forwards to the check manager, so a feature can start a check
 * while including just the table's header. The lambdas capture nothing and look the manager up
 * when called, which means that installing them starts no check and that running the installer
 * again merely assigns the same hooks.
 */
#include "app/CheckQueueWiring.h"

#include <utility>

#include "app/checks/CheckManager.h"
#include "core/CheckQueues.h"

namespace tolvaro {

void InstallCheckQueueWiring() {
    CheckQueues& queues = checkQueues();
    queues.showAfterLoginPop = [](CheckQueues::Action callback) {
        // The callback is taken by value and moved on, so the manager becomes its holder.
        CheckManager::Instance().showAfterLoginPop(std::move(callback));
    };
    queues.showSwitchIslandPopup = [] { CheckManager::Instance().showSwitchIslandPopup(); };
    queues.showAfterRaidPop = [] { CheckManager::Instance().showAfterRaidPop(); };
    queues.showLackSpinTips = [] { CheckManager::Instance().showLackSpinTips(); };
    queues.showLackCoinTips = [](int64_t price, const std::string& type, int32_t buildingIndex,
                                 int32_t buildingLevel) {
        CheckManager::Instance().showLackCoinTips(price, type, buildingIndex, buildingLevel);
    };
    queues.showAfterGuideReward = [] { CheckManager::Instance().showAfterGuideReward(); };
    queues.showReturnMainScenePop = [] { CheckManager::Instance().showReturnMainScenePop(); };
    queues.checkPetDefenseInSlot = [](bool checkSlotIdle) {
        // The hook has a single flag; the manager's second argument is passed empty.
        CheckManager::Instance().checkPetDefenseInSlot(checkSlotIdle, {});
    };
    queues.showFriendJoinedReward = [] { CheckManager::Instance().showFriendJoinedReward(); };
    queues.cacheBindFBReward = [] { CheckManager::Instance().cacheBindFBReward(); };
    queues.checkPopCardGroup = [] { CheckManager::Instance().checkPopCardGroup(); };
}

}  // namespace tolvaro
