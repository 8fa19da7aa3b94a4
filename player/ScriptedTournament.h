#pragma once

#include <cstdint>
#include <string>

#include "player/ScriptedEventGames.h"

namespace tolvaro::player {

// The tournament as the player meets it: a spin earns the first points and the first place,
// so the icon takes the points and the standings open with the own row pinned below the rows
// in view; the player closes them once the large bar has played. The next spin's points reach
// the first section: the small bar opens its reward, which the player claims once and
// collects. Every wait is bounded and names what never came.
class ScriptedTournament : public RoutineEventGame {
  public:
    static constexpr int32_t kEvent = 9102;
    static constexpr double kWaitSeconds = 30;
    static constexpr int kMaxSpins = 4;

    ScriptedTournament() : RoutineEventGame("tournament") {}

  protected:
    Routine Play(Part& part) override;

  private:
    // Spins the slot, one spin at a time, until the popup `shown` looks for opens. `spun` says
    // a spin is under way whose end the transcript has not told yet; it carries over from the
    // spin that opened the standings to the next round.
    Routine SpinUntil(Part& part, bool (*shown)(), std::string what, bool& spun);
};

}  // namespace tolvaro::player
