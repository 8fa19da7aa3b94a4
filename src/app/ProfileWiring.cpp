/*
 * Fills the profile's betBlastOpen hook with a live query, so no answer is stored here.
 */
#include "app/ProfileWiring.h"

#include "events/BoostActivities.h"
#include "profile/HProfileManager.h"

namespace tolvaro {

void InstallProfileWiring() {
    HProfileManager::Services& profile = HProfileManager::services();
    profile.betBlastOpen = [] { return BetBlastActivity::isBetBlastOpen(); };
}

}  // namespace tolvaro
