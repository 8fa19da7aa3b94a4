#include "session/ScriptedEventGames.h"

namespace tolvaro::session {

std::vector<std::unique_ptr<ScriptedEventGame>> MakeScriptedEventGames() {
    std::vector<std::unique_ptr<ScriptedEventGame>> games;
    return games;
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

}  // namespace tolvaro::session
