#pragma once

#include "engine/Node.h"
#include "engine/ScopedConnection.h"
#include "engine/ui/Widgets.h"

namespace tolvaro::player {

// The live events as the player sees them: the events fetched and joined after login, every
// few seconds the HUD's event icons with their countdowns, and the events that end.
class EventTranscript {
  public:
    EventTranscript();

    // True once the next line is due and the log would print it.
    bool Due() const;
    void Tick();

  private:
    // The first text of the icon: its countdown, or the loading bar's percentage.
    static const tolvaro::Text* Shown(const tolvaro::Node& icon);

    double _nextReport = 0;
    tolvaro::ScopedConnection _joined, _ended;
};

}  // namespace tolvaro::player
