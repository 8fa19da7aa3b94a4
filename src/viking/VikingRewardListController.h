#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"
#include "model/Item.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

// The chain of viking quests as ten stages with their gift boxes and the chain's grand prize
// (the last quest's reward). Stages beyond the chain's quests are hidden. Touching a stage not
// yet done shows its rewards in a tip. The first opening runs the reward tutorial. Template
// (the event's "VikingRewardListPop"): "RewardNode", "Stage0".."Stage9", "Reward0".."Reward9",
// "PassLine0".."PassLine8", "TitleLabel", "TipLabel", "BtnClose".
class VikingRewardListController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "VikingRewardListController";
    static constexpr int kStages = 10;
    static constexpr float kPrizeGuideSize = 1.5f;
    static constexpr float kGuideScale = 0.7f;

    static VikingRewardListController* createAndPopup(const std::string& templatePath,
                                                      int32_t activityId,
                                                      std::function<void()> callback);

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void ShowOver() override;
    void DestroySelf() override;
    void onShowRewardDetail(int index);

    const std::vector<Item>& grandPrize() const { return rewardItemList; }
    // The stage sprite's suffix for stage `i` at quest index `q`.
    static std::string StageState(int i, int32_t q);

  private:
    void Guide602();
    // The tutorial's second tip, at the first stage's rewards.
    void Guide602Stage();

    int32_t activityId = 0;
    std::function<void()> closeCallback;
    std::vector<Item> rewardItemList;
};

}  // namespace tolvaro
