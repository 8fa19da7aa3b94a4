#include "app/BattlePassWiring.h"

#include "battlepass/BattlePassActivity.h"
#include "social/SocialServices.h"
#include "store/StoreManager.h"

namespace tolvaro {

void InstallBattlePassWiring() {
    socialServices().battlePassRunning = [] {
        return BattlePassActivity::getBattlePassActivity() != nullptr;
    };
    StoreManager::services().isBattlePassUIExist = &BattlePassActivity::isBattlePassUIExist;
}

}  // namespace tolvaro
