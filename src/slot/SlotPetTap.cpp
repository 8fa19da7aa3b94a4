/*
 * Turns a tap into a switch to the pet scene; without a slot manager or scene switcher it does
 * nothing.
 */
#include "slot/SlotPetTap.h"

#include "core/SceneSwitcher.h"
#include "slot/SlotManager.h"

namespace tolvaro {

void SlotPetTap::onTap() {
    SlotManager* slot = SlotManager::Current();
    if (!slot || !slot->canLeaveSlotUI(true))
        return;
    if (SceneSwitcher* switcher = SceneSwitcher::Current())
        switcher->SwitchTo(SceneType::Pet);
}

}  // namespace tolvaro
