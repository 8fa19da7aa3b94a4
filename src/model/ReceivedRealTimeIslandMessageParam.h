#pragma once

#include "core/IEventParam.h"
#include "model/IslandMessage.h"

namespace tolvaro {

// "OnReceivedIslandMessage": an island message that arrived while the player plays.
struct ReceivedRealTimeIslandMessageParam : IEventParam {
    IslandMessage Msg;
};

}  // namespace tolvaro
