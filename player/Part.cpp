#include "player/Part.h"

#include "engine/Log.h"
#include "player/SessionView.h"

namespace tolvaro::player {

void Part::GiveUp(const std::string& why) {
    Log::Error(kTag, _name + " gives up: " + why + " (on screen: " + OnScreen() + ")");
    if (_gaveUp.empty())
        _gaveUp = why;
}

Routine Part::Play(Part& part, Routine body) {
    part._started = true;
    co_await body;
    // Reached after a give-up too, since the body then simply returns; Finished tells the two
    // apart.
    part._ended = true;
}

}  // namespace tolvaro::player
