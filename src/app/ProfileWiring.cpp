#include "app/ProfileWiring.h"

#include "events/BoostActivities.h"
#include "profile/BoxManager.h"
#include "profile/HProfileManager.h"
#include "slot/SlotManager.h"

namespace tolvaro {

void InstallProfileWiring() {
    HProfileManager::Services& profile = HProfileManager::services();
    profile.betBlastOpen = [] { return BetBlastActivity::isBetBlastOpen(); };
    profile.addSpinTextMoveTips = [](int64_t spins) {
        if (SlotManager* slot = SlotManager::Current())
            slot->addSpinTextMoveTips(spins);
    };
    BoxManager::services().cardsBoomOpen = [] { return CardsBoomActivity::isCardBoomAvaliable(); };
}

}  // namespace tolvaro
