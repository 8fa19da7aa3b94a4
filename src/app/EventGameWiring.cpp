/*
 * Gives the activity factory a maker for four large event types and then installs the wiring of
 * three of them. Makers are registered first, so the types are known before the other wiring runs.
 * RegisterEventGameMakers can also be called alone, to register the classes without connecting
 * services.
 */
#include "app/EventGameWiring.h"

#include "app/BattlePassWiring.h"
#include "app/TournamentWiring.h"
#include "app/VikingWiring.h"
#include "app/VoyageWiring.h"
#include "battlepass/BattlePassActivity.h"
#include "events/ActivityFactory.h"
#include "events/ActivityType.h"
#include "voyage/VoyageTreasureActivity.h"

namespace tolvaro {

void RegisterEventGameMakers() {
    SetActivityMaker(ActivityType::TOURNAMENT, &MakeTournamentActivity);
    SetActivityMaker(ActivityType::BATTLE_PASS,
                     [] { return std::make_shared<BattlePassActivity>(); });
    SetActivityMaker(ActivityType::VoyageTreasure,
                     [] { return std::make_shared<VoyageTreasureActivity>(); });
    SetActivityMaker(ActivityType::VikingQuest, &MakeVikingQuestActivity);
}

void InstallEventGameWiring() {
    RegisterEventGameMakers();
    InstallBattlePassWiring();
    InstallVoyageWiring();
    InstallVikingWiring();
}

}  // namespace tolvaro
