#pragma once

#include "engine/Object.h"
#include "merge/QKEquipGetPopupController.h"

namespace tolvaro::player {

// Equipment chests, whenever one shows: the player taps it open once it stands, and collects
// its pieces once they are out; each chest is logged with its contents and the queue behind it.
class ScriptedChests {
  public:
    // A watcher (Watchers): true while an equipment chest shows.
    bool Tick();
    int Shown() const { return _shown; }
    // True once a chest showed and every chest shown was collected, none of them stuck.
    bool Finished() const { return _shown > 0 && _collected == _shown && !_stageLogged; }

  private:
    tolvaro::Handle<tolvaro::QKEquipGetPopupController> _seen;
    int _shown = 0;
    int _collected = 0;  // the number of the last chest whose pieces were collected
    static constexpr double kStageSeconds = 8;
    double _nextTap = 0;
    int _stage = -1;
    double _stageSince = 0;
    bool _stageLogged = false;
};

}  // namespace tolvaro::player
