/*
 * Adds two pet steps to the check queue, the defence result and the unlock popup, each of which
 * lets the queue go on at once when there is nothing to show or the popup cannot open.
 */
#include "core/app/PetPopupWiring.h"

#include <optional>

#include "core/CallOnce.h"
#include "island/IslandMessageManager.h"
#include "pets/PetSkillOverController.h"
#include "pets/QKPetUnlockController.h"
#include "profile/checks/CheckSteps.h"

namespace tolvaro {

void InstallPetPopupWiring() {
    CheckSteps& steps = checkSteps();
    steps.petDefenseResult = [](int32_t petCoins, CheckSteps::Action next) {
        if (!IslandMessageManager::HasInstance())
            return next();
        IslandMessageManager& messages = IslandMessageManager::Instance();
        // This is a copy, so it stays valid for the popup after the manager's own result is
        // cleared below.
        const std::optional<PetSkillRet> result = messages.getPetSkillRet();
        if (!result)
            return next();
        // Taken before the popup opens, so a second check meanwhile does not show it again.
        messages.clearPetSkillRet();
        auto done = CallOnce(std::move(next));
        if (!PetSkillOverController::createAndPopup(IslandMessageManager::kDefencePetId, petCoins,
                                                    *result, Vector3{}, done))
            done();
    };
    steps.petUnlock = [](CheckSteps::Action next) {
        // Both the popup and this step hold `done`; CallOnce keeps the queue from advancing twice
        // if both run it.
        auto done = CallOnce(std::move(next));
        if (!QKPetUnlockController::createAndPopup(done))
            done();
    };
}

}  // namespace tolvaro
