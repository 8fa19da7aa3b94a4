#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ServiceHooks.h"
#include "model/HSpinResult.h"
#include "model/Item.h"
#include "model/Product.h"
#include "model/TargetInfo.h"

namespace tolvaro {

// What the slot asks of the store, which lies beside it and which it may not include, of the
// battle pass, which waits (see the waiting list), and of the game flow above it, which keeps
// the raid target and switches to the attack and the raid. Each unset one is skipped (or answers
// as noted). Sound, effects, notices, the interaction lock, analytics, the tutorial and the live
// events are called directly; the check queues through their core hooks.
struct SlotServices {
    // The game flow switches to the attack on `target`, or to the raid on its raid target.
    // Unset: the slot stays.
    std::function<void(const TargetInfo& target)> switchToAttack;
    std::function<void()> switchToRaid;

    // Store, battle pass.
    std::function<void(int32_t bet)> updateCostSpinTask;
    std::function<void(const std::vector<std::shared_ptr<TriggerProduct>>&)> updateTriggerStore;

    // Whether the last login created the player's account: a new player meets the pet button
    // only once the island that opens pets is reached. Unset: false.
    std::function<bool()> isNewUser;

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
