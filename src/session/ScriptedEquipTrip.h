#pragma once

#include <cstdint>

#include "merge/QKMergeMainController.h"

namespace tolvaro::session {

// On the next island the player opens the merge board from the HUD's equipment button: the
// pieces whose cool-down has ended are confirmed in one request, the player drags a piece onto
// two identical ones and they merge (one "equipMerge"), taps the new cooling piece, speeds it
// up with the merge video (the server takes its slot's time off) or, when none is ready or time
// is left, with gems, wears the better gun it becomes, reads the worn gun's level tip (closed by
// a tap once half a second has passed) and the rules, and closes the board.
class ScriptedEquipTrip {
  public:
    void Tick();
    bool Done() const { return _step == kDone; }
    // True once the player wore the better piece, read the tip and the rules and closed the
    // board; a trip that stopped on the way is done without having finished.
    bool Finished() const { return _finished; }

  private:
    enum Step {
        kOpen, kLook, kDrag, kTapCooling, kSpeedUp, kWear, kTip, kTipClose, kRules, kRulesClose,
        kClose, kDone
    };

    // Drags a finished piece onto a cell where it makes a group of three or more.
    void Drag(tolvaro::QKMergeMainController& board);
    // The level tip of the worn gun, closed by a tap once it may close, then the rules popup.
    void LookAtTips(tolvaro::QKMergeMainController& board);
    int _step = kOpen;
    double _wait = 0;
    double _wearDeadline = 0;
    bool _videoWatched = false;
    double _openSince = 0;
    bool _autoSpinClosed = false;
    bool _openLogged = false;
    bool _tipLooked = false;
    int32_t _mergedCell = -1;
    bool _worn = false;
    bool _tipsRead = false;
    bool _finished = false;
};

}  // namespace tolvaro::session
