/*
 * Fills a reward popup from the reward's JSON data and, on collect, requests the link held in that
 * same data with the player's ids attached as a referrer.
 */
#include "profile/popups/QKMigrationController.h"

#include "profile/HProfileManager.h"
#include "profile/popups/RewardLinks.h"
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
    // Player "42" with social id "7" gives "uid=42&fbid=7"; with an empty social id it stays
    // "uid=42".
    std::string referrer = "uid=" + playerId;
    if (!socialId.empty())
        referrer += "&fbid=" + socialId;
    return referrer;
}

std::string QKMigrationController::DataText(std::string_view key) const {
    // Missing data, an absent key and a value that is not a string all come back as empty text.
    if (!reward || !reward->data)
        return {};
    const json::value* v = reward->data->if_contains(key);
    return v && v->is_string() ? std::string(v->as_string()) : std::string();
}

void QKMigrationController::ShowReward() {
    if (Text* c = content.Get())
        c->text = DataText("content");
}

void QKMigrationController::OnClickCollect() {
    const HProfileManager& pm = HProfileManager::Instance();
    // With no profile loaded the link is still requested, with nothing after "uid=".
    const std::string playerId = pm.profile ? pm.profile->_id : std::string();
    RewardLinks::Open(DataText("url"),
                      {{"referrer", Referrer(playerId, FacebookManager::Instance().getFbId())}});
}

}  // namespace tolvaro
