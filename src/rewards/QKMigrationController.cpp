/*
 * Shows the text from the reward's data and turns the collect button into a store link that
 * carries the player's ids.
 */
#include "rewards/QKMigrationController.h"

#include "profile/HProfileManager.h"
#include "rewards/RewardLinks.h"
#include "social/FacebookManager.h"
#include "ui/UIManager.h"

namespace tolvaro {

QKMigrationController* QKMigrationController::createAndPopup(const Reward& reward,
                                                             Action callback) {
    return UIManager::Instance().OpenPopup<QKMigrationController>(
        Args{reward, std::move(callback)});
}

std::string QKMigrationController::Referrer(const std::string& playerId,
                                            const std::string& socialId) {
    std::string referrer = "uid=" + playerId;
    // An empty social id drops the whole pair: ids "42" and "" give "uid=42", while "42" and "7"
    // give "uid=42&fbid=7".
    if (!socialId.empty())
        referrer += "&fbid=" + socialId;
    return referrer;
}

void QKMigrationController::ShowReward() {
    if (Text* c = content.Get())
        c->text = DataText("content");
}

// Overrides the collect step, so a press only opens the link; it neither closes the popup nor runs
// the callback here.
void QKMigrationController::OnClickCollect() {
    const HProfileManager& pm = HProfileManager::Instance();
    const std::string playerId = pm.Profile()._id;
    RewardLinks::Open(DataText("url"),
                      {{"referrer", Referrer(playerId, FacebookManager::Instance().getFbId())}});
}

}  // namespace tolvaro
