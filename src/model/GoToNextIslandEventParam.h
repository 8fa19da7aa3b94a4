#pragma once

#include <optional>

#include "core/IEventParam.h"
#include "model/Reward.h"

namespace tolvaro {

// "OnGoToNextIsland": the reward of the island just completed, when there is one.
struct GoToNextIslandEventParam : IEventParam {
    std::optional<Reward> islandMasterReward;
};

}  // namespace tolvaro
