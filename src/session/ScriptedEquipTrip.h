#pragma once

#include <cstdint>
#include <string>

#include "merge/QKMergeMainController.h"

namespace tolvaro::session {

// On the next island the player opens the merge board from the HUD's equipment button: the
// pieces whose cool-down has ended are confirmed in one request, the player drags a piece onto
// two identical ones and they merge (one "equipMerge"), taps the new cooling piece, speeds it
// up with the merge video (the server takes its slot's time off) or, when none is ready or time
// is left, with gems, wears the better gun it becomes, reads the worn gun's level tip (closed by
// a tap once half a second has passed) and the rules, and closes the board. The board's
// tutorial leads a new player on the way, and the player follows it: the guided drag from cell
// 0, the countdown's dialog and the hand on the cooling piece, the dialog on the header's new
// bonus, and (when shown) the guided merge of five and the hand on the close button.
class ScriptedEquipTrip {
  public:
    void Tick();
    bool Done() const { return _step == kDone; }
    // True once the player wore the better piece, read the tip and the rules and closed the
    // board; a trip that stopped on the way is done without having finished.
    bool Finished() const { return _finished; }

  private:
    enum Step {
        kOpen,
        kLook,
        kDrag,
        kCountdownGuide,
        kTapCooling,
        kSpeedUp,
        kWear,
        kTip,
        kTipClose,
        kRules,
        kRulesClose,
        kClose,
        kDone
    };

    // Drags a finished piece onto a cell where it makes a group of three or more.
    void Drag(tolvaro::QKMergeMainController& board);
    // The level tip of the worn gun, closed by a tap once it may close, then the rules popup.
    void LookAtTips(tolvaro::QKMergeMainController& board);
    // The drag the tutorial's hand shows, through its mask, as the player's finger makes it.
    void GuidedDrag(tolvaro::QKMergeMainController& board, int32_t from, int32_t to,
                    const std::string& what);
    // The merged piece's countdown step: its dialog's OK, then the tap on the hand.
    void FollowCountdownGuide(tolvaro::QKMergeMainController& board);
    // The steps the wear popup's close brings: the new bonus in the header, then the merge of
    // five when the board holds one, or the hand on the close button. True while one shows.
    bool FollowBoardGuides(tolvaro::QKMergeMainController& board);
    int _step = kOpen;
    double _wait = 0;
    double _wearDeadline = 0;
    bool _videoWatched = false;
    double _openSince = 0;
    bool _autoSpinClosed = false;
    bool _openLogged = false;
    bool _tipLooked = false;
    bool _merge5Told = false;
    bool _merged5 = false;
    int32_t _mergedCell = -1;
    bool _worn = false;
    bool _tipsRead = false;
    bool _finished = false;
};

}  // namespace tolvaro::session
