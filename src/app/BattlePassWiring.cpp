#include "app/BattlePassWiring.h"

#include <utility>

#include "battlepass/BattlePassActivity.h"
#include "events/ActivityManager.h"
#include "island/IslandServices.h"
#include "slot/SlotServices.h"
#include "social/SocialServices.h"

namespace tolvaro {
namespace {

// A share reply's battle-pass record: the event takes it and, while open, shows a gain.
void TakeSharedRecord(const ActivityData& record) {
    BattlePassActivity* pass = nullptr;
    if (ActivityManager::HasInstance())
        pass = dynamic_cast<BattlePassActivity*>(
            ActivityManager::Instance().getActivity(record.activityId));
    if (!pass)
        pass = BattlePassActivity::getBattlePassActivity();
    if (!pass)
        return;
    pass->updateActivityData(record);
    if (pass->isOpen() && pass->getChangedValue() > 0)
        pass->showValueChanged(nullptr);
}

}  // namespace

void InstallBattlePassWiring() {
    slotServices().updateCostSpinTask = [](int32_t bet) {
        if (BattlePassActivity* pass = BattlePassActivity::getBattlePassActivity())
            pass->updateCostSpinTask(bet);
    };
    islandServices().battlePassExists = [] {
        return BattlePassActivity::getBattlePassActivity() != nullptr;
    };
    islandServices().battlePassShared = &TakeSharedRecord;
    socialServices().battlePassRunning = [] {
        return BattlePassActivity::getBattlePassActivity() != nullptr;
    };
    socialServices().updateBattlePass = &TakeSharedRecord;
}

}  // namespace tolvaro
