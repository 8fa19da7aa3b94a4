/*
 * Shows the waiting island news or the result of the pet's defence, then lets the check queue go
 * on through `next`. Both functions read their state from IslandMessageManager and continue at
 * once when it does not exist or holds nothing.
 */
#include "island/IslandMessageChecks.h"

#include <optional>
#include <utility>

#include "core/CallOnce.h"
#include "core/LogManager.h"
#include "island/IslandMessageManager.h"
#include "island/QKIslandMessageController.h"
#include "pets/PetSkillOverController.h"

namespace tolvaro {

void CheckIslandMessages(std::function<void()> next) {
    if (!IslandMessageManager::HasInstance() || !IslandMessageManager::Instance().HasNewMessage())
        return next();
    LogManager::logIslandNewsShow("app_start");
    QKIslandMessageController::createAndPopup(std::move(next));
}

void CheckPetDefenseResult(int32_t petCoins, std::function<void()> next) {
    if (!IslandMessageManager::HasInstance())
        return next();
    IslandMessageManager& messages = IslandMessageManager::Instance();
    const std::optional<PetSkillRet> result = messages.getPetSkillRet();
    if (!result)
        return next();
    // `result` is a copy, so it stays valid after the manager's own is cleared.
    messages.clearPetSkillRet();
    // Both the popup and the fallback below hold this callback; the wrapper lets only the first
    // call through.
    auto done = CallOnce(std::move(next));
    const bool shown = PetSkillOverController::createAndPopup(IslandMessageManager::kDefencePetId,
                                                              petCoins, *result, Vector3{}, done);
    // The popup has counted the pet up (shown or not); it now stands as the server said.
    messages.settleDefencePet();
    if (!shown)
        done();
}

}  // namespace tolvaro
