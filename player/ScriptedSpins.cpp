/*
 * Spins the slot until enough spins were made and both an attack and a raid came up, or until a
 * limit or an empty supply of spins stops it. Each round waits for the slot to be ready, logs the
 * previous spin's outcome, decides whether to go on and then starts the next spin. ReadySlot is
 * both the wait's condition and the source of the layer used afterwards.
 */
#include <string>

#include "engine/Log.h"
#include "engine/Routine.h"
#include "events/HSlotActivityController.h"
#include "player/Await.h"
#include "player/ScriptedPlayer.h"
#include "player/SessionView.h"
#include "slot/HPirateSpinLayer.h"
#include "slot/SlotManager.h"

namespace tolvaro::player {
namespace {

// A spin that starts an attack or a raid ends back on the slot after that scene's play and
// its result card.
constexpr double kSpinSeconds = 120;

// The slot's spin layer while the slot on the player scene is ready for the next spin.
HPirateSpinLayer* ReadySlot() {
    SlotManager* slot = SlotManager::Current();
    HPirateSpinLayer* layer = slot ? slot->spinController() : nullptr;
    if (!ShownScene() || !InPlayerScene() || !layer || layer->getSlotState() != HSlotState::ready ||
        !slot->clickEnabled())
        return nullptr;
    return layer;
}

// Reads the layer's latest result, so it has to run before the next Spin call.
std::string Outcome(SlotManager& slot, HPirateSpinLayer& layer) {
    std::string result = "no result";
    if (const auto& r = layer.spinResult())
        result = "item type " + std::to_string(static_cast<int>(r->item.itemType)) + " x" +
                 std::to_string(r->item.itemCount) + " at bet " + std::to_string(r->bet) + " (\"" +
                 slot.ResultText() + "\")";
    HSlotActivityController* bar = slot.activityController();
    if (bar && bar->shown())
        result += "; the collect bar reads " + bar->activityProgressLabel->text;
    return result;
}

}  // namespace

Routine ScriptedPlayer::PlaySpins(Part& part) {
    Log::Info(kTag, "the player spins the slot");
    auto ready = [&] { return ReadySlot() != nullptr; };
    for (int spins = 0;; ++spins) {
        if (!co_await Until(part, ready, kSpinSeconds, "the slot ready to spin"))
            co_return;
        // Fetched anew each round, because an attack or raid leaves the player scene and the
        // earlier layer may not survive that.
        HPirateSpinLayer* layer = ReadySlot();
        if (spins > 0)
            Log::Info(kTag, "spin " + std::to_string(spins) + ": " +
                                Outcome(*SlotManager::Current(), *layer) + "; " + Purse());
        // The counter equals the spins already completed. At kSpins with an attack but no raid,
        // spinning goes on until a raid comes or kMaxSpins is reached.
        if ((spins >= kSpins && _attacked && _raided) || spins >= kMaxSpins) {
            Log::Info(kTag, std::string("the player is done spinning") +
                                (_attacked ? ", attacked" : ", no attack came up") +
                                (_raided ? ", raided" : ", no raid came up"));
            co_return;
        }
        // Running out of spins ends the part with a warning, without GiveUp, unlike a spin that
        // fails to start.
        if (!layer->CanSpin()) {
            Log::Warning(kTag, "no spins left for the bet");
            co_return;
        }
        layer->Spin();
        // The state is checked before any wait, so Spin has to switch it to spinning within the
        // call itself.
        if (layer->getSlotState() != HSlotState::spinning) {
            part.GiveUp("the slot did not start spinning");
            co_return;
        }
        co_await WaitForFrames(1);
    }
}

}  // namespace tolvaro::player
