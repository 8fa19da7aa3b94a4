#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Object.h"
#include "engine/Timer.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

class VikingQuestActivity;

// The viking quest's introduction, shown on the first touch of its icon: its button enters the
// viking scene while the event has time left. Template (the event's "IntroductionPopup"):
// "TitleLabel", "ButtonLabel", "TimeLabel", "TipsLabel1", "TipsLabel2", "Button", "BtnClose".
class VikingIntroduceController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "VikingIntroduceController";

    static VikingIntroduceController* createAndPopup(const std::string& templatePath,
                                                     VikingQuestActivity* activity);

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void onClick();

  private:
    void RefreshTime();

    int32_t activityId = 0;
    TimerHandle _clock;
};

}  // namespace tolvaro
