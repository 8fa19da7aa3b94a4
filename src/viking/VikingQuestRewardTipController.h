#pragma once

#include <string_view>
#include <vector>

#include "engine/Node.h"
#include "engine/Timer.h"
#include "model/Item.h"
#include "ui/UITipsBase.h"

namespace tolvaro {

// A quest's rewards in a small tip over the touched stage, closed by a touch after 0.5 s or by
// itself after its closing time. Only one at a time. Template "UI/ActivityCommon/
// VikingQuestRewardTip": "RootNode", "RootNode/RewardNode", "Arrow".
class VikingQuestRewardTipController : public UITipsBase {
  public:
    static constexpr std::string_view ClassName = "VikingQuestRewardTipController";
    static constexpr float kArrowLimit = 2.2f;

    static VikingQuestRewardTipController* createAndPopup(const std::vector<Item>& items,
                                                          Vector3 position, float heightOffset,
                                                          float closeTime);
    void Open(const Args& args) override;
    const std::vector<Item>& rewardItems() const { return _rewardItems; }

  private:
    std::vector<Item> _rewardItems;
    TimerHandle _autoClose;
};

// The tip that points at the plus button when a quest unlocks a higher bet; one at a time.
// Template "UI/ActivityCommon/VikingQuestHighBetTip".
class VikingHighBetController : public UITipsBase {
  public:
    static constexpr std::string_view ClassName = "VikingHighBetController";

    static VikingHighBetController* createAndPopup(Vector3 position, float heightOffset,
                                                   float closeTime);
    void Open(const Args& args) override;

  private:
    TimerHandle _autoClose;
};

}  // namespace tolvaro
