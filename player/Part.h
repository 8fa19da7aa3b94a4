#pragma once

#include <string>

#include "engine/Routine.h"

namespace tolvaro::player {

// One part of the scripted session as its routine plays it: the part gives up when something
// it waits for never comes (an await's time-out names what), and finishes when its routine
// reaches its end without having given up. The session fails when a part did not finish.
class Part {
  public:
    explicit Part(std::string name) : _name(std::move(name)) {}

    const std::string& Name() const { return _name; }
    // The routine began; it ended, finished or not.
    bool Started() const { return _started; }
    bool Ended() const { return _ended; }
    bool Finished() const { return _ended && _gaveUp.empty(); }
    // What made the part give up; empty while it has not.
    const std::string& GaveUp() const { return _gaveUp; }

    // Logs why the part stops here; the part's routine returns after it. The first reason
    // stays.
    void GiveUp(const std::string& why);

    // Plays `body` to its end and marks the part ended.
    static Routine Play(Part& part, Routine body);

  private:
    std::string _name;
    std::string _gaveUp;
    bool _started = false;
    bool _ended = false;
};

}  // namespace tolvaro::player
