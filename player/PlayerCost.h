#pragma once

#include <optional>

#include "engine/FrameCosts.h"

namespace tolvaro::player {

// The scripted player's CPU time, recorded as the frame report's "scripted player" part (work
// done to the client from outside it): the session's own look each frame, what the parts'
// routines wait for (asked every frame while they wait) and what costs them a walk of the scene
// (a tap's reach) while the engine resumes them. A scope inside another counts once, in the
// outer one.
class PlayerCost {
  public:
    PlayerCost();
    ~PlayerCost();
    PlayerCost(const PlayerCost&) = delete;
    PlayerCost& operator=(const PlayerCost&) = delete;

  private:
    std::optional<FrameCosts::Part> _part;
};

}  // namespace tolvaro::player
