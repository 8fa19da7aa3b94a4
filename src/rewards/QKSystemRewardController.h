#pragma once

#include <string>
#include <string_view>

#include "rewards/RewardClaimPopup.h"

namespace tolvaro {

// Update, like-us, system, fan-page and same-application migration rewards: a text chosen by
// the reward's reason, the reward's items and one collect button.
class QKSystemRewardController : public RewardClaimPopup {
  public:
    static constexpr std::string_view ClassName = "QKSystemRewardController";

    static QKSystemRewardController* createAndPopup(const Reward& reward, Action callback);

    // The content's text key for a reason.
    static std::string_view ContentKey(Reward::RewardReason reason);
    // The reward presentation's reason for a reason.
    static std::string_view PresentReasonOf(Reward::RewardReason reason);

  protected:
    std::string PresentReason() const override;
    void OnClaimed() override;
    void ShowReward() override;
};

}  // namespace tolvaro
