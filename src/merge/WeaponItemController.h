#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/Timer.h"
#include "engine/ui/Widgets.h"
#include "model/EquipInfo.h"

namespace tolvaro {

class QKMergeMainController;

// One piece on the merge board (template "WeaponItem" of the UI group "Merge": "Icon", a
// button, "Countdown" with "Countdown/Label", "HourGlass", "SpeedUp", "Free" and "Debug"). A
// piece made by a merge shows grey with its cool-down counting down every second, and its
// status says what a tap does: 1 finished by the board itself, 2 a tap finishes it free, 3 a
// tap opens the speed-up popup. When a piece starts cooling, a new player is shown how to finish
// it (tutorial steps 203, then 206 on a later piece) until it is done or the view goes.
class WeaponItemController : public Component {
  public:
    static constexpr const char* kDragTag = "dragItem";

    int32_t row = 0, col = 0, index = 0;
    EquipInfo equipInfo;
    int cdStatus = 0;
    int _oldCdStatus = 0;
    Vector3 tilePos;
    bool _isOpen = false;
    bool _timeAnim = false;
    bool isShowCanMergeAnim = false;
    bool _guidingCountdown = false;
    bool _guidingCountdown2 = false;
    // The board screen the piece lies on: it takes the guided tap, and while another of its
    // guides runs no countdown step begins.
    Handle<QKMergeMainController> board;

    Handle<Image> icon, hourGlass;
    Handle<Node> countdownNode, speedUpIcon, freeIcon;
    Handle<Text> countdownLabel, debugLabel;

    // A piece view of the template under `parent`; null without the template.
    static WeaponItemController* Create(Node& parent);

    // Takes a copy of the piece; with `isFinish` the new picture comes in with the finish
    // animation.
    void setEquipInfo(const EquipInfo& info, bool isFinish);
    void refreshIcon();
    void refreshTime();
    void showHourGlassAnim();
    void setTile(int32_t newRow, int32_t newCol, int32_t newIndex);
    void moveToPosition(Vector3 pos, double duration);
    void setPosition(Vector3 pos);
    // The pull towards the drop cell of a merge preview, looping until stopped; `snap` puts
    // the piece back at once instead of gliding.
    void showCanMergeAnim(Vector3 target);
    void stopCanMergeAnim(bool snap);
    void showCountdown(bool show);
    bool Cooling() const;
    bool CountdownGuideRunning() const { return _guidingCountdown || _guidingCountdown2; }
    // Ends a countdown step in progress: its guide leaves the screen and the step is reported
    // unless its tap was.
    void EndCountdownGuide();
    // After a status change: cooling begins a countdown step, its end ends one.
    void CheckCountdownGuide();

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void ShowCountdownGuide();
    void PointAtPiece(bool transparentMask);
    void OnGuidedTap();
    void ReportCountdownGuide();
    Routine HourGlass();
    Routine PullTowards(Vector3 target);
    Routine FinishAnim();
    TimerHandle _countdown;
    RoutineHandle _pull;
    RoutineHandle _hourGlass;
    bool _countdownGuideShown = false;
    bool _countdownReported = false;
};

}  // namespace tolvaro
