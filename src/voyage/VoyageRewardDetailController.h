#pragma once

#include <string_view>
#include <vector>

#include "engine/Node.h"
#include "engine/Timer.h"
#include "model/Item.h"
#include "ui/UITipsBase.h"

namespace tolvaro {

// The tip that lists what a bank cell of chests or event tickets holds, pointing at the cell.
// Only one is open at a time. Template "UI/ActivityCommon/VoyageRewardDetailTip": "Root"
// (sized to the list), "Root/RewardNode" (the list), "Root/Arrow".
class VoyageRewardDetailController : public UITipsBase {
  public:
    static constexpr std::string_view ClassName = "VoyageRewardDetailController";
    static constexpr double kTapDelay = 0.5;

    // Does nothing while a tip is open. `closeTime` above 0.5 s closes the tip by itself.
    static VoyageRewardDetailController* createAndPopup(const std::vector<Item>& items,
                                                        Vector3 position, float heightOffset,
                                                        double closeTime);
    // The tip's height for `count` listed items.
    static float TipHeight(int count);

    void Open(const Args& args) override;
    const std::vector<Item>& rewardItems() const { return _rewardItems; }

  private:
    std::vector<Item> _rewardItems;
    TimerHandle _closeTimer;
};

}  // namespace tolvaro
