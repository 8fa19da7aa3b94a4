/*
 * Opens the popup through the UI manager, passing the reward and the callback as its arguments, in
 * that order.
 */
#include "rewards/QKBeginnerRewardController.h"

#include "ui/UIManager.h"

namespace tolvaro {

QKBeginnerRewardController* QKBeginnerRewardController::createAndPopup(const Reward& reward,
                                                                       Action callback) {
    return UIManager::Instance().OpenPopup<QKBeginnerRewardController>(
        Args{reward, std::move(callback)});
}

}  // namespace tolvaro
