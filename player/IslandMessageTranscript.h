#pragma once

#include <string>

#include "engine/Object.h"
#include "island/QKIslandMessageRealTimeController.h"

namespace tolvaro::player {

// The island messages as the player meets them: each banner that slides in, with the purse
// once its message has been applied.
class IslandMessageTranscript {
  public:
    // A watcher (Watchers): true while a banner shows.
    bool Tick();
    int Shown() const { return _shown; }

    // Rich text as the player reads it: the markup gone, the escaped names as typed.
    static std::string Plain(std::string text);

  private:
    tolvaro::Handle<tolvaro::QKIslandMessageRealTimeController> _banner;
    int _shown = 0;
};

}  // namespace tolvaro::player
