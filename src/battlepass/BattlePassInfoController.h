#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Timer.h"
#include "ui/UITipsBase.h"

namespace tolvaro {

class BattlePassActivity;
class BattlePassIntroduceController;

// The quest list beside the main screen's pass icon (template at the event's "InfoPopup"
// path): one "InfoCell" row per quest with its icon, description, badges and progress, and
// the countdown to the quests' renewal. A tap outside closes it (not in its first 0.5 s); with
// a close time it also closes itself. The share quest's row leads to the invite screen.
// Template paths: "ScrollView/Content", "TimeLabel". Row paths: "TaskIcon", "TaskLabel",
// "ScoreLabel", "ProgressImage", "ProgressLabel", "Line" and a Button on the row.
class BattlePassInfoController : public UITipsBase {
  public:
    static constexpr std::string_view ClassName = "BattlePassInfoController";

    int32_t _activityId = 0;
    Handle<BattlePassIntroduceController> _controller;
    Vector3 fromPos;
    int32_t _closeTime = 0;

    static BattlePassInfoController* createAndPopup(BattlePassIntroduceController& controller,
                                                    const std::string& path, int32_t activityId,
                                                    Vector3 pos, int32_t closeTime);

    void Open(const Args& args) override;
    void refreshTime();
    void onClickShare();

  protected:
    void OnDestroy() override;

  private:
    BattlePassActivity* Activity() const;
    void fill();
    TimerHandle _timer;
    TimerHandle _closeTimer;
};

}  // namespace tolvaro
