#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/Object.h"
#include "engine/ui/Widgets.h"
#include "model/Reward.h"
#include "social/RewardClaim.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

// A friend joined the game: the friend's name and picture and the reward, collected once.
// A time-out lets the player try again after the notice, once the first claim can no longer be
// answered; an error closes the popup and leaves the reward on the server. Arguments: 0 the reward,
// 1 close callback.
class QKNewJoinController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "QKNewJoinController";
    static constexpr int kPictureSize = 200;
    static constexpr float kLightDegreesPerSecond = -3;

    Handle<Text> titleLabel, contentLabel, spinLabel, buttonLabel1;
    Handle<Image> avatarImage, lightImage, fbHead, defaultHead;
    std::optional<Reward> inviteReward;
    std::function<void()> closeCallback;

    static QKNewJoinController* createAndPopup(const Reward& reward,
                                               std::function<void()> closeCallback);

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void Update() override;
    void onClickCollect();

  protected:
    void OnDestroy() override;

  private:
    RewardClaim claim;
};

}  // namespace tolvaro
