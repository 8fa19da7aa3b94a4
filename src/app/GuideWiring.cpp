/*
 * Lets the slot ask whether the player is new; without a game manager the answer is no.
 */
#include "app/GuideWiring.h"

#include "app/GameManager.h"
#include "slot/SlotServices.h"

namespace tolvaro {

void InstallGuideWiring() {
    slotServices().isNewUser = [] {
        return GameManager::HasInstance() && GameManager::Instance().isNewUser();
    };
}

}  // namespace tolvaro
