#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/ServiceHooks.h"
#include "model/TargetInfo.h"

namespace tolvaro {

// What the slot asks of the game flow above it, which switches to the attack and the raid. Each
// unset one is skipped. Sound, effects, notices, the interaction lock, analytics, the tutorial,
// the live events, the player's state (its raid target among it) and the logic-scene stack are
// called directly; the check queues through their core hooks. What a spin reply brings for the
// battle pass and the store beside the slot goes out on the event bus (OnSpinCost,
// OnTriggerStore).
struct SlotServices {
    // The game flow switches to the attack on `target`, or to the raid on the player's raid
    // target. Unset: the slot stays.
    // Climbs: the scene switches are the game flow's (app/).
    std::function<void(const TargetInfo& target)> switchToAttack;
    std::function<void()> switchToRaid;

    // Every hook by name, with whether it is set.
    HookTable Hooks() const;
};

SlotServices& slotServices();

// Helpers over the hooks with their defaults.
namespace slot {
int PlayEffectSound(const std::string& name, bool loop);
void StopAudio(int id);
void PlaySound(const std::string& name);
void PlayMusic(const std::string& name, bool loop);
void ForbidInteract(bool forbid);
void ShowNotice(const std::string& title, const std::string& text);
// The player's raid target (the coin king), which a spin reply may name anew; none before
// the player's state exists.
void SetRaidTarget(const std::optional<TargetInfo>& target);
std::optional<TargetInfo> RaidTarget();
void SwitchToAttack(const TargetInfo& target);
void SwitchToRaid();
// The login service's server clock once it has one, else the engine's UTC clock.
int64_t ServerNowMs();
}  // namespace slot

}  // namespace tolvaro
