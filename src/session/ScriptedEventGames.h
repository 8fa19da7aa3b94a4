#pragma once

#include <memory>
#include <string>
#include <vector>

#include "island/PlayerScene.h"

namespace tolvaro::session {

// One of the large events the player plays before building out the island: the battle pass,
// the tournament, the viking quest and the voyage each bring one.
class ScriptedEventGame {
  public:
    virtual ~ScriptedEventGame() = default;
    // The part's name in the list of unfinished parts.
    virtual std::string Name() const = 0;
    // Plays on while the player scene shows; true once the part is over (or gave up).
    virtual bool Visit(tolvaro::PlayerScene& scene) = 0;
    // True once the part played to its end (never when it gave up).
    virtual bool Finished() const = 0;
};

// The event parts in the order the player meets them.
std::vector<std::unique_ptr<ScriptedEventGame>> MakeScriptedEventGames();

// Plays the parts one after the other; true once every one is over.
class ScriptedEventGames {
  public:
    ScriptedEventGames() : _games(MakeScriptedEventGames()) {}
    bool Visit(tolvaro::PlayerScene& scene);
    // Each part's name with whether it played to its end.
    std::vector<std::pair<std::string, bool>> Results() const;

  private:
    std::vector<std::unique_ptr<ScriptedEventGame>> _games;
    size_t _current = 0;
};

}  // namespace tolvaro::session
