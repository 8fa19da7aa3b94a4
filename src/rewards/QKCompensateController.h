#pragma once

#include <string>
#include <string_view>

#include "rewards/RewardClaimPopup.h"

namespace tolvaro {

// A compensation the server explains itself: title and content come from the reward's data
// ("title", "content"), and the panel grows with the text. When the data names a link
// ("url"), collecting opens it (when allowed) instead of claiming.
class QKCompensateController : public RewardClaimPopup {
  public:
    static constexpr std::string_view ClassName = "QKCompensateController";
    static constexpr float kMinHeight = 500;
    static constexpr float kTextMargin = 400;

    static QKCompensateController* createAndPopup(const Reward& reward, Action callback);

    void OnClickCollect() override;

  protected:
    std::string PresentReason() const override { return "compensate_reward"; }
    void ShowReward() override;
};

}  // namespace tolvaro
