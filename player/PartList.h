#pragma once

#include <vector>

#include "engine/Routine.h"
#include "player/Part.h"

namespace tolvaro::player {

// A part of its own, played in turn on the player scene once the large events are over and
// before the island is built out: its name in the transcript and the routine that plays it.
struct PartEntry {
    const char* name;
    Routine (*play)(Part& part);
};

// The registered parts, in the order they play (PartList.cpp holds the list).
const std::vector<PartEntry>& RegisteredParts();

}  // namespace tolvaro::player
