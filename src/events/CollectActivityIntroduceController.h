#pragma once

#include <boost/json/fwd.hpp>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Timer.h"
#include "engine/ui/Widgets.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

class CollectActivity;

// The rows of a collect event's payout table that show, in order: attack, raid, one, two and
// three symbols; each shown row adds 90 units. With no fixed symbol (id 0) the three-symbol
// row gives way to the three-of-a-kind row with the event's own icon.
struct CollectPayoutRows {
    static constexpr float kRowHeight = 90;
    static constexpr float kBackExtra = 490;

    bool attack = false, raid = false, hit1 = false, hit2 = false, hit3 = false;
    bool threeOfKind = false;
    // Attack (raid) values both 1: the plain sub-row moves up and the blocked (perfect) one
    // hides.
    bool attackSingle = false, raidSingle = false;
    int shown = 0;
    float infoHeight() const { return kRowHeight * static_cast<float>(shown); }
    float backHeight() const { return infoHeight() + kBackExtra; }

    static CollectPayoutRows For(const boost::json::object& payout, int32_t symbolId);
};

// The collect event's introduction: the time left, "count/need" of the record, the current
// section's reward with its boom item, and the payout table. Opens from the event's icon;
// an empty payout closes it. Tapping the reward shows what a chest, wild card or event item
// holds; tapping the boom item shows the boom tip. Template at the event's
// "CollectIntroductionPopup" path: "TimeLabel", "ProgressBack", "Progress" (filled image),
// "ProgressLabel", "RewardIcon" and "RewardsBoomIcon" (pictures with a button and a "Label"),
// "RewardsBoomBack", "Plus", "RewardsBoomTime", "Info/<Row>" rows with their value labels,
// "Background", "Button".
class CollectActivityIntroduceController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "CollectActivityIntroduceController";
    static constexpr double kBoomTipSeconds = 3;
    static constexpr float kRewardTipOffset = 0.3f;
    // With a boom item beside it.
    static constexpr float kBoomedRewardX = 126;
    static constexpr float kBoomedRewardScale = 0.85f;
    static constexpr float kBoomedProgressBackWidth = 320;
    static constexpr float kBoomedProgressWidth = 300;

    int32_t _activityId = 0;
    int32_t interval = 1;
    int64_t rewardsBoomEndTime = 0;
    CollectPayoutRows rows;

    static CollectActivityIntroduceController* createAndPopup(const std::string& path,
                                                              int32_t activityId);

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void refreshTime();
    void onClickRewardImage();
    void onClickRewardsBoom();

  private:
    void build();
    void showReward(const CollectActivity& event);
    void ShowBoomWidgets(bool shown);
    Text* Label(std::string_view path) const;
    Image* Picture(std::string_view path) const;

    TimerHandle _timer;
};

}  // namespace tolvaro
