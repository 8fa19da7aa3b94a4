/*
 * Supplies the parts of a claim that depend on the reward's reason, leaving the request itself to
 * the base class. The base calls ShowReward while opening, PresentReason while claiming and
 * OnClaimed once items were granted. The overrides read the reward unchecked, so those calls must
 * stay behind the base's own check that one is set.
 */
#include "rewards/QKSystemRewardController.h"

#include "core/LocaleManager.h"
#include "profile/HProfileManager.h"
#include "ui/UIManager.h"

namespace tolvaro {

QKSystemRewardController* QKSystemRewardController::createAndPopup(const Reward& reward,
                                                                   Action callback) {
    return UIManager::Instance().OpenPopup<QKSystemRewardController>(
        Args{reward, std::move(callback)});
}

std::string_view QKSystemRewardController::ContentKey(Reward::RewardReason reason) {
    using R = Reward::RewardReason;
    switch (reason) {
        case R::LikeUsReward:
            return "system_reward_content";
        case R::Fanpage:
        case R::System:
            return "common_deeplink_desc";
        case R::Update:
        case R::Migration:
            return "update_reward_desc";
        default:
            return "event_collect_rewards";
    }
}

// Migration shares the update text in ContentKey but is presented as "system_reward" here, like
// every reason not tested.
std::string_view QKSystemRewardController::PresentReasonOf(Reward::RewardReason reason) {
    if (reason == Reward::RewardReason::LikeUsReward)
        return "likeus_reward";
    if (reason == Reward::RewardReason::Fanpage)
        return "fan_page_reward";
    return "system_reward";
}

std::string QKSystemRewardController::PresentReason() const {
    return std::string(PresentReasonOf(reward->reason));
}

void QKSystemRewardController::OnClaimed() {
    HProfileManager& pm = HProfileManager::Instance();
    // Reached only after a granted answer, so a refused or timed-out claim sets no mark.
    if (reward->reason == Reward::RewardReason::LikeUsReward)
        pm.MarkRatedUs();
}

void QKSystemRewardController::ShowReward() {
    if (Text* text = content.Get())
        text->text = LocaleManager::LFormat(ContentKey(reward->reason), ItemsText());
}

}  // namespace tolvaro
