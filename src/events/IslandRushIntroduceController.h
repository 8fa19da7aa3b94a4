#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Timer.h"
#include "engine/ui/Widgets.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

// The island rush's introduction: the countdown and the track of listed islands with their
// rewards. While the record leaves a reward due it runs the claim loop: the track fills to the
// newly reached island, the popup steps aside for the reward popup, and once that is gone it
// reopens on the new record and goes again, until the server's record settles everything.
// The close button works only while no reward is being shown; the callback gets true once,
// when the popup goes. Template at the event's introduction path: "TimeLabel", "Title",
// "Progress" (filled image), "Cursor", "Track/Island<i>" (one per position, with "Label",
// "Lock", "Finish" and "Rewards"), "CloseButton".
class IslandRushIntroduceController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "IslandRushIntroduceController";
    static constexpr int kCellRewards = 4;
    static constexpr float kCursorOffset = 8;

    int32_t _activityId = 0;
    int32_t interval = 1;
    bool clickFlag = true;
    int positions = 0;
    std::optional<int> animatingTo;  // the position being finished while the loop runs

    static IslandRushIntroduceController* createAndPopup(const std::string& path,
                                                         int32_t activityId,
                                                         std::function<void(bool)> callback);

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void DestroySelf() override;
    void onClose();
    void refreshTime();
    // After the reward popup: again on the new record, or closed when the event is gone.
    void reopen();
    // The reward popup's refused claim ends the loop.
    void dropCallbackAndClose();

  protected:
    void OnDestroy() override;

  private:
    void refreshProgress();
    void refreshCells();
    void runCallback();

    std::function<void(bool)> _callback;
    TimerHandle _timer;
    TimerHandles _anim;
    bool _done = false;
};

}  // namespace tolvaro
