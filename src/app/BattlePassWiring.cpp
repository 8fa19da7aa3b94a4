/*
 * Lets the social services ask whether a battle pass runs; a current activity means yes.
 */
#include "app/BattlePassWiring.h"

#include "battlepass/BattlePassActivity.h"
#include "social/SocialServices.h"

namespace tolvaro {

void InstallBattlePassWiring() {
    socialServices().battlePassRunning = [] {
        return BattlePassActivity::getBattlePassActivity() != nullptr;
    };
}

}  // namespace tolvaro
