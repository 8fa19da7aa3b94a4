#pragma once

#include <cstdint>

#include "player/ScriptedEventGames.h"

namespace tolvaro::player {

// The battle pass as the player meets it: the HUD icon opens the reward track, the player
// looks at its rows, claims the first free reward the badges have opened (spinning the slot
// first when none is open yet), and closes the screen to return to the slot. Every wait is
// bounded and names what never came; a part that gives up closes the screen.
class ScriptedBattlePass : public RoutineEventGame {
  public:
    static constexpr int32_t kEvent = 9101;
    static constexpr double kWaitSeconds = 20;
    static constexpr int kMaxSpins = 3;

    ScriptedBattlePass() : RoutineEventGame("battle pass") {}

  protected:
    Routine Play(Part& part) override;

  private:
    Routine PlayPass(Part& part);
};

}  // namespace tolvaro::player
