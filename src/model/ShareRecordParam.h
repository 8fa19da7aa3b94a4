#pragma once

#include "core/IEventParam.h"
#include "model/ActivityData.h"

namespace tolvaro {

// "OnShareRecord": the first event record a share reply carries, raised by whoever sent the
// share (the invite screen's service, the attack and raid results, the island's end). The
// battle pass, beside and above them all, counts the share with it.
struct ShareRecordParam : IEventParam {
    ActivityData record;
};

}  // namespace tolvaro
