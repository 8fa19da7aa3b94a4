/*
 * Builds the event parts in a fixed order and plays them one at a time. A stored index moves on
 * when a part's visit returns true, whether it finished or gave up; the results tell the two
 * apart.
 */
#include "session/ScriptedEventGames.h"

#include "session/ScriptedBattlePass.h"
#include "session/ScriptedTournament.h"
#include "session/ScriptedViking.h"
#include "session/ScriptedVoyage.h"

namespace tolvaro::session {

std::vector<std::unique_ptr<ScriptedEventGame>> MakeScriptedEventGames() {
    std::vector<std::unique_ptr<ScriptedEventGame>> games;
    games.push_back(std::make_unique<ScriptedBattlePass>());
    games.push_back(std::make_unique<ScriptedTournament>());
    games.push_back(std::make_unique<ScriptedViking>());
    games.push_back(std::make_unique<ScriptedVoyage>());
    return games;
}

bool ScriptedEventGames::Visit(tolvaro::PlayerScene& scene) {
    // The bounds check comes first, so a call after the last part returns true at once.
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

}  // namespace tolvaro::session
