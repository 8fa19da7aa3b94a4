#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/IEventParam.h"
#include "engine/ScopedConnection.h"
#include "engine/Timer.h"
#include "engine/Tween.h"
#include "engine/ui/Widgets.h"
#include "events/ActivityEntranceBase.h"

namespace tolvaro {

class BattlePassActivity;

// How a gain of badges flies into the icon: how many badges fly (the lead one reads the whole
// gain) and the pause between departures. Durations include the gain's speed factor.
struct BattlePassGainPlan {
    static constexpr double kSpeed = 0.8;
    static constexpr int kMaxBadges = 12;

    int badges = 0;
    double spacing = 0;
    std::string leadText;

    static BattlePassGainPlan For(int32_t gain);
    // Seconds from the start of the gain until the progress strip begins to slide out.
    double stripStart() const;
};

// The battle pass's HUD icon, from the event's "EntranceIcon" template: the time left, the red
// dot of unclaimed rewards, the tap that opens the main screen, and the gain of badges (badges
// fly in, a progress strip slides out and fills, the main screen opens with its animation
// when the stage rose). Its 1 s tick also lets the event ask for renewed quests and, once the
// time is up, for the final record. Template paths: "Time/Label", "redDotImage", "AnimNode",
// "Progress" (with "Bar", a filled image), "Progress/Stage" and "Progress/Stage/Label",
// "Progress/Spin" and "Progress/Spin/Label".
class BattlePassEntranceController : public ActivityEntranceBase {
  public:
    static constexpr std::string_view ClassName = "BattlePassEntranceController";

    int32_t _activityId = 0;
    int32_t _activityType = 0;
    bool needShowTime = true;
    int32_t interval = 1;
    float hidePosX = -340;
    float moveTime = 0.5f;
    bool isBattlePass = false;

    // Null for an empty path or a template that is not there.
    static BattlePassEntranceController* createActivityIcon(const std::string& path);

    void setActivity(int32_t activityId);
    void refreshUI();
    void refreshTime();
    void refreshRedDot(bool flag);
    void refreshBattlePassRedDot(IEventParam* param);
    void onActivityValueChanged(IEventParam* param);
    void showActivityAnim(BattlePassActivity& activity, std::function<void()> callback);
    void onClick();

    bool animating() const { return _animating; }

  protected:
    void OnDestroy() override;

  private:
    BattlePassActivity* Activity() const;
    void playStrip();
    void endGain(bool stageRose);
    // The countdown's label, found on the first tick rather than on every one.
    Text* TimeLabel();

    TimerHandle _timer;
    Handle<Text> _timeLabel;
    TimerHandles _anim;
    std::vector<TweenHandle> _tweens;
    ScopedConnections _listeners;
    bool _animating = false;
    std::function<void()> _gainCallback;  // who waits for the gain being shown
};

}  // namespace tolvaro
