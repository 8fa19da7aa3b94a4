#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/Timer.h"
#include "model/Item.h"
#include "model/Reward.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

class ActivityBoxController;
class CardItemGain;
class VikingQuestActivity;

// The reward of a finished viking quest: the quest's gift box flies in from the panel's gift
// icon, a tap claims it (through the event, which applies the reply), the box opens and shows
// up to five rewards, and a last tap closes the popup and presents (and so credits) every
// reward. A refused claim closes it reporting the failure; a time-out leaves it waiting for
// another tap. The callback gets true when the claim failed, once, when the popup goes. Were
// it to go before presenting what was claimed, the rewards are presented then. A dynamic card
// won joins the album at once and shows as a card, back first, turned over once it has landed.
// Template "UI/ActivityCommon/VikingSectionRewardPop": "TapLabel", "RewardTransform",
// "EffectLight", "TapButton".
class VikingSectionRewardController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "VikingSectionRewardController";
    static constexpr double kFlyInSeconds = 0.45 + 0.1 + 0.3;
    static constexpr double kOpenSeconds = 0.3 + 0.1;
    static constexpr double kCloseSeconds = 0.2;
    static constexpr size_t kShownRewards = 5;

    static VikingSectionRewardController* createAndPopup(VikingQuestActivity* activity,
                                                         std::function<void(bool)> callback,
                                                         Vector3 position);

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void DestroySelf() override;
    void onClickCollect();

    int clickStatus() const { return _clickStatus; }
    bool isError() const { return _isError; }
    const std::vector<Item>& rewardItems() const { return _rewardItems; }
    size_t shownRewards() const { return _shown; }
    // Where reward i of n flies to.
    static Vector3 RewardPosition(size_t n, size_t i);

  private:
    void onClaimed(bool success, int errorCode, bool timeout, std::vector<Item> items,
                   std::optional<std::vector<Reward>> cardPackRewards);
    void OpenBox();
    void ShowRewards();
    void CloseAfterClaim();
    void Present(std::function<void()> done);

    int32_t activityId = 0;
    std::function<void(bool)> closeCallback;
    Vector3 fromPos{};
    Handle<ActivityBoxController> boxController;
    std::vector<Item> _rewardItems;
    std::optional<std::vector<Reward>> cardPackRewards;
    bool onceFlag = false;
    int _clickStatus = 0;
    bool _isError = false;
    bool _claimed = false;
    bool _presented = false;
    size_t _shown = 0;
    Handle<CardItemGain> _cardItemGain;
    TimerHandle _step;
};

}  // namespace tolvaro
