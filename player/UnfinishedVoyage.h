#pragma once

#include "engine/Object.h"
#include "events/voyage/VoyageTreasureArchiveController.h"

namespace tolvaro::player {

// The voyage a run before left unfinished in the same data folder is asked about at login
// (play on or give up): the player gives it up, once, after a look, so the login's queue goes on
// and the session plays as it would on a fresh install, but for the voyage, which is over.
// Watched by the session.
class UnfinishedVoyage {
  public:
    // A watcher (Watchers): true while the question shows.
    bool Tick();
    // The player gave such a voyage up in this run: the voyage's part has none to play.
    static bool GivenUp();

  private:
    static constexpr double kLookSeconds = 0.8;
    Handle<VoyageTreasureArchiveController> _seen;
    double _since = 0;
    bool _tapped = false;
};

}  // namespace tolvaro::player
