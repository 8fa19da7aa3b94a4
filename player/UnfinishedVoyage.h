#pragma once

#include "engine/Object.h"
#include "voyage/VoyageTreasureArchiveController.h"

namespace tolvaro::player {

// The voyage the login asks about (play on or give up), answered once, after a look. A run not
// begun in this data folder is played on: the login's other checks are dropped and the voyage's
// part plays it from there (ScriptedVoyage). A run a session before left unfinished in the same
// data folder is given up, so the login's checks go on and the session plays as it would on a
// fresh install, but for the voyage, which is over. Watched by the session.
class UnfinishedVoyage {
  public:
    // A watcher (Watchers): true while the question shows.
    bool Tick();
    // The player gave such a voyage up in this run: the voyage's part has none to play.
    static bool GivenUp();
    // The player played on from the login's popup: the voyage's part begins in the voyage.
    static bool PlayedOn();

  private:
    static constexpr double kLookSeconds = 0.8;
    Handle<VoyageTreasureArchiveController> _seen;
    double _since = 0;
    bool _tapped = false;
    bool _playOn = false;
};

}  // namespace tolvaro::player
