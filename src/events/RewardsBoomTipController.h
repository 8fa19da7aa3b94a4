#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Node.h"
#include "engine/Timer.h"
#include "engine/ui/Widgets.h"
#include "model/Item.h"
#include "ui/UITipsBase.h"

namespace tolvaro {

// The small tip about a collect event's reward-boom item: the item (a gift box's contents
// item by item) and the countdown to the window's end ("Finished" once it is over). A tap
// anywhere closes it after half a second; with a close time it also closes by itself. Template
// "UI/ActivityCommon/RewardsBoomTip": "Root" with "Items" (the reward icons) and "TimeLabel".
class RewardsBoomTipController : public UITipsBase {
  public:
    static constexpr std::string_view ClassName = "RewardsBoomTipController";
    static constexpr float kTapCloseSeconds = 0.5f;

    Handle<Node> rootNode, rewardNode;
    Handle<Text> timeLabel;
    Vector3 fromPos;
    int64_t endTime = 0;
    double closeTime = 0;
    std::vector<Item> _rewardItems;

    // Nothing while such a tip is open.
    static RewardsBoomTipController* createAndPopup(const std::vector<Item>& items, int64_t endTime,
                                                    Vector3 position, double closeTime);

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void refreshTime();

  private:
    TimerHandle _countdown;
    TimerHandle _autoClose;
};

}  // namespace tolvaro
