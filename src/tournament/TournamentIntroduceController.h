#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Timer.h"
#include "engine/ui/Widgets.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

// The tournament's introduction while the player has fewer points than the ranking needs:
// time left, the points the ranking needs and the player's points. Template
// "/IntroductionPopup": "TimeLabel", "TipLabel", "ContentLabel", "InfoButton", "CloseButton".
class TournamentIntroduceController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "TournamentIntroduceController";

    Handle<Text> timeLabel, tipLabel, contentLabel;
    Handle<Button> btnInfo;
    int32_t activityId = 0;

    static TournamentIntroduceController* createAndPopup(const std::string& path,
                                                         int32_t activityId);
    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void refreshTime();
    void onClickInfo();

  protected:
    void OnDestroy() override;

  private:
    TimerHandle _timer;
};

}  // namespace tolvaro
