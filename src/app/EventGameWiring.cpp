#include "app/EventGameWiring.h"

#include "app/BattlePassWiring.h"
#include "app/TournamentWiring.h"
#include "app/VikingWiring.h"
#include "app/VoyageWiring.h"
#include "events/ActivityManager.h"
#include "events/ActivityType.h"
#include "events/battlepass/BattlePassActivity.h"
#include "events/voyage/VoyageTreasureActivity.h"

namespace tolvaro {

std::shared_ptr<ActivityBase> MakeEventGameActivity(int32_t type) {
    switch (type) {
        case ActivityType::TOURNAMENT:
            return MakeTournamentActivity();
        case ActivityType::BATTLE_PASS:
            return std::make_shared<BattlePassActivity>();
        case ActivityType::VoyageTreasure:
            return std::make_shared<VoyageTreasureActivity>();
        case ActivityType::VikingQuest:
            return MakeVikingQuestActivity();
        default:
            return nullptr;
    }
}

void InstallEventGameWiring() {
    ActivityManager::services().makeEventGameActivity = &MakeEventGameActivity;
    InstallBattlePassWiring();
    InstallVoyageWiring();
    InstallVikingWiring();
}

}  // namespace tolvaro
