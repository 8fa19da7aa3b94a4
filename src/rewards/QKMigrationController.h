#pragma once

#include <string>
#include <string_view>

#include "rewards/RewardClaimPopup.h"

namespace tolvaro {

// Asks the player to move to another application: the reward's data gives the text
// ("content") and the store link ("url"); the store button opens the link with the player's
// referrer (only for the game's own hosts). Nothing is claimed.
class QKMigrationController : public RewardClaimPopup {
  public:
    static constexpr std::string_view ClassName = "QKMigrationController";

    static QKMigrationController* createAndPopup(const Reward& reward, Action callback);

    // The referrer text: "uid=" + player id, with "&fbid=" + social id when there is one.
    static std::string Referrer(const std::string& playerId, const std::string& socialId);

    void OnClickCollect() override;

  protected:
    std::string PresentReason() const override { return {}; }
    void ShowReward() override;
};

}  // namespace tolvaro
