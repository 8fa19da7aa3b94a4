#pragma once

#include <cstdint>

#include "player/ScriptedEventGames.h"

namespace tolvaro::player {

// The viking quest as the player meets it: the event's HUD icon opens its introduction, whose
// button enters the viking scene; there the player spins until the current quest is done
// (a big win on the way), claims the quest's reward in its popup and leaves by the top bar's
// back button. The part finishes back on the island with the reward claimed and the big win
// seen; one that gives up inside the viking scene still leaves it. Every wait is bounded and
// names what never came.
class ScriptedViking : public RoutineEventGame {
  public:
    static constexpr int32_t kEvent = 9103;
    static constexpr int kMaxSpins = 8;
    static constexpr double kWaitSeconds = 30;
    // How often the player looks for the big win while in the viking scene.
    static constexpr double kLookSeconds = 0.1;

    ScriptedViking() : RoutineEventGame("viking quest") {}

  protected:
    Routine Play(Part& part) override;

  private:
    struct Run {
        int spins = 0;
        int32_t questIndex = -1;
        bool bigWinSeen = false;
        bool claimed = false;
    };

    Routine Enter(Part& part);
    Routine PlayQuest(Part& part, Run& run);
    Routine Leave(Part& part);
};

}  // namespace tolvaro::player
