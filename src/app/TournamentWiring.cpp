#include "app/TournamentWiring.h"

#include "events/tournament/TournamentActivity.h"

namespace tolvaro {

std::shared_ptr<ActivityBase> MakeTournamentActivity() {
    return std::make_shared<TournamentActivity>();
}

}  // namespace tolvaro
