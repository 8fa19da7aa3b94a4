#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/ServiceHooks.h"
#include "events/ActivityData.h"
#include "island/TargetInfo.h"
#include "profile/Item.h"
#include "profile/Reward.h"

namespace tolvaro {

// The islands' seams to services that are not built yet, each hook naming the service it waits
// for, and to the game flow above them. Everything else the islands reach directly. An unset
// hook is skipped or answers as noted, so that the island flow never stalls on a missing
// service.
struct IslandServices {
    // The game flow keeps the raid target that a raid reply names for the next raid. Unset:
    // it is not kept.
    std::function<void(const std::optional<TargetInfo>& target)> setRaidTarget;

    // The battle pass counts shares of the attack and raid result: whether it runs, and the
    // first event record the share reply carries. Unset: no battle pass, nothing to count.
    std::function<bool()> battlePassExists;
    std::function<void(const ActivityData& pass)> battlePassShared;

    // The equipment's big icon in the equipment atlas for an equipment id. Unset: the visit
    // shows no cannon and no shovel picture.
    std::function<std::string(int32_t equipId)> equipBigIcon;

    // Every hook by name, with whether it is set.
    HookTable Hooks() const;
};

IslandServices& islandServices();

}  // namespace tolvaro
