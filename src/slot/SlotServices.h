#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ServiceHooks.h"
#include "island/TargetInfo.h"
#include "profile/Item.h"
#include "slot/HSpinResult.h"
#include "store/Product.h"

namespace tolvaro {

// What the slot asks of services that are not built yet: live events, the store and the
// battle pass. Each unset one is skipped (or answers as noted), so the slot plays
// before those services exist. The game manager's scene shortcuts, sound, effects, notices,
// the interaction lock, analytics, the tutorial and the check queues are called directly.
struct SlotServices {
    // Store, battle pass.
    std::function<void(int32_t bet)> updateCostSpinTask;
    std::function<void(const std::vector<std::shared_ptr<TriggerProduct>>&)> updateTriggerStore;
    std::function<void(int scene)> pushLogicScene;
    std::function<void()> popLogicScene;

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
void SetRaidTarget(const std::optional<TargetInfo>& target);
// The game's current raid target (the coin king), if any.
std::optional<TargetInfo> RaidTarget();
void SwitchToAttack(const TargetInfo& target);
void SwitchToRaid();
// The login service's server clock once it has one, else the engine's UTC clock.
int64_t ServerNowMs();
}  // namespace slot

}  // namespace tolvaro
