#pragma once

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/ScopedConnection.h"
#include "player/ConnectionNotices.h"
#include "player/EventTranscript.h"
#include "player/PartOutcome.h"
#include "player/ScriptedMerges.h"
#include "player/ScriptedPlayer.h"
#include "player/ShownTexts.h"
#include "player/UnfinishedVoyage.h"
#include "player/Watchers.h"

namespace tolvaro::player {

// The scripted session as the headless client plays it: the store and ad stand-ins set up as
// the local server's products need them, the player and the parts that run beside it played
// every frame, and the engine told to quit once everything has played (1 when a part did not
// finish). Construct it after the services are installed and before the first scene loads.
class Session {
  public:
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // True once the player and the parts beside it have ended, finished or not.
    bool Done() const;
    // The parts that did not play to their end, as one line for the log; empty once every part
    // finished.
    std::string Unfinished() const;
    // How each part ended.
    std::vector<PartOutcome> Outcomes() const;
    // Why the session ended before its parts could play, empty when it did not.
    const std::string& Cause() const { return _cause; }

  private:
    // True when a part has something to do this frame.
    bool Due();
    void EndOfFrame();

    Watchers _watchers;
    ScriptedPlayer _player;
    ScriptedMerges _merges;
    EventTranscript _events;
    ConnectionNotices _notices;
    ShownTexts _texts;
    UnfinishedVoyage _voyage;
    std::string _cause;
    ScopedConnection _nextIsland;
    Engine::HookId _hook = 0;
    bool _quitting = false;
};

}  // namespace tolvaro::player
