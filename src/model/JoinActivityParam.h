#pragma once

#include <cstdint>
#include <vector>

#include "core/IEventParam.h"

namespace tolvaro {

// "JoinActivity": the ids of every record in a join reply. Below the events, for the HUD, which
// swaps its loading icons for the joined events' own.
struct joinActivityParam : IEventParam {
    std::vector<int32_t> activityIdList;
};

}  // namespace tolvaro
