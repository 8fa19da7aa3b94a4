/*
 * Creates a new tournament activity on each call and returns it as its base type.
 */
#include "app/TournamentWiring.h"

#include "tournament/TournamentActivity.h"

namespace tolvaro {

std::shared_ptr<ActivityBase> MakeTournamentActivity() {
    return std::make_shared<TournamentActivity>();
}

}  // namespace tolvaro
