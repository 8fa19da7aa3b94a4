#pragma once

#include <cstdint>
#include <string_view>

#include "engine/Object.h"
#include "engine/Timer.h"
#include "events/ActivityEntranceBase.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

class Text;

// The needs-update icon of an event this client cannot run (an unknown type, or a newer
// client version asked for): shown while the event's window lasts; a tap explains that an
// update is needed and offers the store page. Template "UI/ActivityCommon/UnknownEntranceIcon";
// its "Label" shows the time the event has left.
class UnknownActivityEntranceController : public ActivityEntranceBase {
  public:
    static constexpr std::string_view ClassName = "UnknownActivityEntranceController";
    TimerHandle timer;
    int32_t interval = 1;
    int32_t _activityId = 0;

    static UnknownActivityEntranceController* createActivityIcon();

    void Init(const Args& args) override;
    void setActivity(int32_t activityId);
    void refreshUI();
    void refreshTime();
    void onClick();

  protected:
    void OnDestroy() override;

  private:
    Handle<Text> _timeLabel;
};

// The needs-update popup. Template "UI/ActivityCommon/UnknownIntroductionPopup": "OkButton"
// opens the store page, "CloseButton" closes.
class UnknownActivityIntroduceController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "UnknownActivityIntroduceController";
    int32_t _activityId = 0;

    static UnknownActivityIntroduceController* createAndPopup(int32_t activityId);
    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void onClick();
    void onClose() { Close(); }
};

// The app's page in the platform's store.
void OpenStorePage();

}  // namespace tolvaro
