/*
 * Fills the hooks through which the slot and its neighbours reach each other: the slot's own go to
 * the effect, audio and UI managers, while those of the currency counters and the profile lead
 * back to the current slot panel. Every hook looks its target up when it is called, so nothing
 * here holds a pointer to a panel that may come or go later.
 */
#include "slot/SlotWiring.h"

#include "profile/HProfileManager.h"
#include "slot/SlotManager.h"
#include "slot/SlotServices.h"
#include "ui/AudioManager.h"
#include "ui/CurrencyController.h"
#include "ui/EffectManager.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

// With no slot panel there is nothing to hold the player back, so the answer is true.
bool CanLeaveSlot(bool stopAuto) {
    SlotManager* slot = SlotManager::Current();
    return !slot || slot->canLeaveSlotUI(stopAuto);
}

}  // namespace

void InstallSlotWiring() {
    SlotServices& s = slotServices();
    s.showAttackAnim = [](std::function<void()> done) {
        EffectManager::Instance().showAttackAnim(std::move(done));
    };
    s.showRaidAnim = [](std::function<void()> done) {
        EffectManager::Instance().showRaidAnim(std::move(done));
    };
    s.playEffectSound = [](const std::string& name, bool loop) {
        return AudioManager::Instance().playEffectSound(name, loop);
    };
    s.stopAudio = [](int id) { AudioManager::Instance().stopAudio(id); };
    s.playSound = [](const std::string& name) { AudioManager::Instance().playSound(name); };
    s.playMusic = [](const std::string& name, bool loop) {
        AudioManager::Instance().playMusic(name, loop, false);
    };
    s.forbidInteract = [](bool forbid) { UIManager::Instance().ForbidInteract(forbid); };

    // The top bar reaches the slot panel by itself; the currency counters are told here.
    CurrencyController::services().canLeaveSlotUI = CanLeaveSlot;
    // A gain reported while no slot panel exists shows no tip.
    HProfileManager::services().showSpinGain = [](int64_t spins) {
        if (SlotManager* slot = SlotManager::Current())
            slot->addSpinTextMoveTips(spins);
    };
}

}  // namespace tolvaro
