#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/Object.h"
#include "model/Reward.h"
#include "social/RewardClaim.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

// Collects the reward for connecting the social network: one claim at a time; a time-out lets
// the player try again after the notice, an error closes the popup and leaves the reward on the
// server. Arguments: 0 the reward, 1 close callback, 2 opened after the tutorial.
class QKBindRewardController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "QKBindRewardController";

    Handle<Node> contentNode;
    std::optional<Reward> bindReward;
    std::function<void()> closeCallback;
    bool _fromGuide = false;

    static QKBindRewardController* createAndPopup(const Reward& reward,
                                                  std::function<void()> closeCallback,
                                                  bool fromGuide);

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void onClickCollect();

  protected:
    void OnDestroy() override;

  private:
    RewardClaim claim;
};

}  // namespace tolvaro
