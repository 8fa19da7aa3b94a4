#pragma once

#include <cstdint>

#include "player/ScriptedEventGames.h"

namespace tolvaro::player {

// The voyage treasure as the player meets it: the event's entrance takes the player through
// its loading screen into the voyage; there the player opens cups until the clown comes, pays to
// revive, opens the revived stage's cup, and gives up on the next stage with the bank; back on the
// island the pay-out popup is collected and the bank must reach the purse exactly once. A part
// that gives up inside the voyage switches back to the island and still collects what the
// voyage pays out there. Every wait is bounded and names what never came. Played on from the
// login's popup, the part begins then, in the voyage the popup entered, before its turn.
class ScriptedVoyage : public RoutineEventGame {
  public:
    static constexpr double kWaitSeconds = 30;
    // How long the player looks at a cup or a popup before tapping it.
    static constexpr double kLookSeconds = 0.6;
    // Cups the player opens before giving up (the clown's stage counts once revived).
    static constexpr int kCupsToOpen = 2;

    ScriptedVoyage() : RoutineEventGame("voyage treasure") {}

  protected:
    Routine Play(Part& part) override;
    bool BeginsAhead() const override;

  private:
    struct Run {
        bool clownMet = false;
        bool revived = false;
        bool voyageOver = false;
    };

    Routine Enter(Part& part);
    Routine PlayCups(Part& part, Run& run);
    Routine Leave(Part& part);
    Routine PayOut(Part& part, Run& run);
};

}  // namespace tolvaro::player
