/*
 * Plays the event parts in list order: visits from the player scene start the current part and ask
 * whether it has ended, while a tick lets a part further down the list start early. A started part
 * runs as its own routine, so visits only poll it. A part that gave up also lets the list move on,
 * and only the results tell it from a finished one.
 */
#include "player/ScriptedEventGames.h"

#include "engine/Log.h"
#include "player/ScriptedBattlePass.h"
#include "player/ScriptedTournament.h"
#include "player/ScriptedViking.h"
#include "player/ScriptedVoyage.h"
#include "player/SessionView.h"

namespace tolvaro::player {

std::vector<std::unique_ptr<ScriptedEventGame>> MakeScriptedEventGames() {
    std::vector<std::unique_ptr<ScriptedEventGame>> games;
    games.push_back(std::make_unique<ScriptedBattlePass>());
    games.push_back(std::make_unique<ScriptedTournament>());
    games.push_back(std::make_unique<ScriptedViking>());
    games.push_back(std::make_unique<ScriptedVoyage>());
    return games;
}

void RoutineEventGame::Begin() {
    _begun = true;
    // Tick and Visit both check _begun before coming here, so the routine starts only once.
    _routines.StartRoutine(Part::Play(_part, Play(_part)));
}

void RoutineEventGame::Tick() {
    if (_begun || !BeginsAhead())
        return;
    tolvaro::Log::Info(kTag, "the " + _part.Name() + " part begins before its turn");
    _ahead = true;
    Begin();
}

bool RoutineEventGame::Visit(tolvaro::PlayerScene&) {
    if (!_begun)
        Begin();
    else if (_ahead && !_visited)
        tolvaro::Log::Info(kTag, "the " + _part.Name() + " part played before its turn");
    _visited = true;
    return _part.Ended();
}

bool ScriptedEventGames::Visit(tolvaro::PlayerScene& scene) {
    // Parts already over are passed within one call: if part 0 has just ended and part 1 ended
    // ahead of its turn, _current goes from 0 to 2 and part 2 is visited at once.
    while (_current < _games.size() && _games[_current]->Visit(scene))
        ++_current;
    return _current == _games.size();
}

void ScriptedEventGames::Tick() {
    for (const auto& game : _games)
        game->Tick();
}

bool ScriptedEventGames::PlayingAhead() const {
    for (const auto& game : _games)
        if (game->PlayingAhead())
            return true;
    return false;
}

std::vector<std::pair<std::string, bool>> ScriptedEventGames::Results() const {
    std::vector<std::pair<std::string, bool>> results;
    for (const auto& game : _games)
        results.emplace_back(game->Name(), game->Finished());
    return results;
}

}  // namespace tolvaro::player
