#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/ServiceHooks.h"
#include "events/ActivityData.h"
#include "profile/Item.h"
#include "profile/Reward.h"

namespace tolvaro {

// The islands' seams to services that are not built yet; each hook names the service it waits
// for. Everything else the islands reach directly. An unset hook is skipped or answers as
// noted, so that the island flow never stalls on a missing service.
struct IslandServices {
    // Popups of the completion sequence, each given the step to run when it ends. Unset: the
    // step runs at once (the finish popup's island load runs without it).
    // The island finish popup.
    std::function<void(int32_t islandId, std::function<void()> onClose)> showIslandFinish;
    // The island map.
    std::function<void(std::function<void()> onShown, std::function<void()> onClosed)> showMap;

    // The random-building wheel for a bag item; reports the building type, its new building
    // value and the stars won. Unset: the wheel is skipped and the caller goes on.
    std::function<void(int64_t guid,
                       std::function<void(int32_t type, int32_t value, int32_t stars)> onOutcome)>
        showRandomBuildingWheel;

    // The pets' skill popup after an attack or a raid: pet id, coins, then. Unset: `then` at
    // once.
    std::function<void(int32_t petId, int64_t coins, std::function<void()> then)> showPetSkill;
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
