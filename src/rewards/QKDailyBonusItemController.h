#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Widgets.h"
#include "model/Item.h"

namespace tolvaro {

// One day of the daily bonus's seven-day calendar: today's or another day's frame, the day
// label, the "claimed" overlay and the day's reward icons.
class QKDailyBonusItemController : public Component {
  public:
    static constexpr int kMaxDay = 7;
    static constexpr Color kTodayOutline{0, 60 / 255.0f, 0, 1};
    static constexpr Color kOtherDayOutline{91 / 255.0f, 37 / 255.0f, 24 / 255.0f, 1};

    Handle<Image> today, otherDay, shadowSprite;
    Handle<Text> dayLabel;
    Handle<Node> rewardLayer, markNode;
    // The label outline (drawn around the day label).
    Color outlineColor;

    // Day `day` (1-based) with its rewards; `dayCount` is today's day.
    void Init(int day, int dayCount, bool todayClaimed, const std::vector<Item>& rewards);
    bool Claimed() const;
    bool IsToday() const { return _isToday; }
    int RewardIconCount() const;

  private:
    bool _isToday = false;
};

}  // namespace tolvaro
