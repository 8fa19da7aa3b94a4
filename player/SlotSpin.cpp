/*
 * Hands out the current slot's spin layer when its state is ready and the slot takes clicks; a
 * missing slot gives null too.
 */
#include "player/SlotSpin.h"

#include "slot/SlotManager.h"

namespace tolvaro::player {

tolvaro::HPirateSpinLayer* ReadySlot() {
    using namespace tolvaro;
    SlotManager* slot = SlotManager::Current();
    HPirateSpinLayer* layer = slot ? slot->spinController() : nullptr;
    if (!layer || layer->getSlotState() != HSlotState::ready || !slot->clickEnabled())
        return nullptr;
    return layer;
}

}  // namespace tolvaro::player
