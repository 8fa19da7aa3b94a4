#pragma once

#include <string>
#include <string_view>

#include "rewards/RewardClaimPopup.h"

namespace tolvaro {

// The returning player's reward. A failed claim keeps the popup open for another try.
class QKWelcomeBackController : public RewardClaimPopup {
  public:
    static constexpr std::string_view ClassName = "QKWelcomeBackController";

    static QKWelcomeBackController* createAndPopup(const Reward& reward, Action callback);

  protected:
    std::string PresentReason() const override { return "welcome_back"; }
    FailureMode OnFailure() const override { return FailureMode::Retry; }
};

}  // namespace tolvaro
