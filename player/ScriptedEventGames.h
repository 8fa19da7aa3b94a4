#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Routine.h"
#include "island/PlayerScene.h"
#include "player/Part.h"

namespace tolvaro::player {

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
    // Asked every frame: a part whose event the player entered before its turn (the voyage
    // played on from the login's popup) begins there.
    virtual void Tick() {}
    // Begun before its turn and not over yet: the session's flow waits for it.
    virtual bool PlayingAhead() const { return false; }
};

// An event part written as a routine: the first visit starts it, and it plays on by itself
// (in the event's own scenes too, where no player scene is visited) until it ends.
class RoutineEventGame : public ScriptedEventGame {
  public:
    explicit RoutineEventGame(std::string name) : _part(std::move(name)) {}
    std::string Name() const override { return _part.Name(); }
    bool Visit(tolvaro::PlayerScene& scene) override;
    bool Finished() const override { return _part.Finished(); }
    void Tick() override;
    bool PlayingAhead() const override { return _ahead && !_part.Ended(); }

  protected:
    virtual Routine Play(Part& part) = 0;
    // True once the part's event was entered before the part's turn.
    virtual bool BeginsAhead() const { return false; }

  private:
    void Begin();

    Part _part;
    bool _begun = false;
    bool _ahead = false;
    bool _visited = false;
    RoutineOwner _routines;
};

// The event parts in the order the player meets them.
std::vector<std::unique_ptr<ScriptedEventGame>> MakeScriptedEventGames();

// Plays the parts one after the other; true once every one is over.
class ScriptedEventGames {
  public:
    ScriptedEventGames() : _games(MakeScriptedEventGames()) {}
    bool Visit(tolvaro::PlayerScene& scene);
    void Tick();
    // A part begun before its turn is still playing.
    bool PlayingAhead() const;
    // Each part's name with whether it played to its end.
    std::vector<std::pair<std::string, bool>> Results() const;

  private:
    std::vector<std::unique_ptr<ScriptedEventGame>> _games;
    size_t _current = 0;
};

}  // namespace tolvaro::player
