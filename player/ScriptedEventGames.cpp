#include "player/ScriptedEventGames.h"

#include "player/ScriptedBattlePass.h"
#include "player/ScriptedTournament.h"
#include "player/ScriptedViking.h"
#include "player/ScriptedVoyage.h"

namespace tolvaro::player {

std::vector<std::unique_ptr<ScriptedEventGame>> MakeScriptedEventGames() {
    std::vector<std::unique_ptr<ScriptedEventGame>> games;
    games.push_back(std::make_unique<ScriptedBattlePass>());
    games.push_back(std::make_unique<ScriptedTournament>());
    games.push_back(std::make_unique<ScriptedViking>());
    games.push_back(std::make_unique<ScriptedVoyage>());
    return games;
}

bool RoutineEventGame::Visit(tolvaro::PlayerScene&) {
    if (!_begun) {
        _begun = true;
        _routines.StartRoutine(Part::Play(_part, Play(_part)));
    }
    return _part.Ended();
}

bool ScriptedEventGames::Visit(tolvaro::PlayerScene& scene) {
    while (_current < _games.size() && _games[_current]->Visit(scene))
        ++_current;
    return _current == _games.size();
}

std::vector<std::pair<std::string, bool>> ScriptedEventGames::Results() const {
    std::vector<std::pair<std::string, bool>> results;
    for (const auto& game : _games)
        results.emplace_back(game->Name(), game->Finished());
    return results;
}

}  // namespace tolvaro::player
