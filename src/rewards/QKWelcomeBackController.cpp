/*
 * Opens the popup through UIManager, packing the reward and the callback in the order
 * RewardClaimPopup::Open reads them.
 */
#include "rewards/QKWelcomeBackController.h"

#include "ui/UIManager.h"

namespace tolvaro {

QKWelcomeBackController* QKWelcomeBackController::createAndPopup(const Reward& reward,
                                                                 Action callback) {
    return UIManager::Instance().OpenPopup<QKWelcomeBackController>(
        Args{reward, std::move(callback)});
}

}  // namespace tolvaro
