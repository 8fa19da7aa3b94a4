#pragma once

#include <string>
#include <string_view>

#include "rewards/RewardClaimPopup.h"

namespace tolvaro {

// The new player's reward, after login or at the tutorial's end. A failed claim closes it.
class QKBeginnerRewardController : public RewardClaimPopup {
  public:
    static constexpr std::string_view ClassName = "QKBeginnerRewardController";

    static QKBeginnerRewardController* createAndPopup(const Reward& reward, Action callback);

  protected:
    std::string PresentReason() const override { return "beginner_reward"; }
};

}  // namespace tolvaro
