#pragma once

#include <cstdint>
#include <functional>

#include "core/IEventParam.h"
#include "model/JoinActivityParam.h"

namespace tolvaro {

class ActivityBase;

// "CollectActivityRefresh" after a join (fromLogin true); the other raisers send no record.
struct refrshActivityParam : IEventParam {
    bool fromLogin = false;
};

// "ActivityStart" and "ActivityEnd".
struct ActivityIdParam : IEventParam {
    int32_t activityId = 0;
    int32_t activityType = 0;
};

// "ActivityValueChanged": the listener animates the event's gain, then calls onAnimFinish;
// a listener that does not show this event leaves onAnimFinish alone (neither keeps a copy
// nor calls it), and the event then goes on by itself.
struct ActivityParam : IEventParam {
    ActivityBase* activity = nullptr;
    std::function<void()> onAnimFinish;
};

// "ItemToActivityChanged": an icon of an item-granted event changed visibility, so another
// icon of the same exclusive type may take over.
struct itemToActivityChangedParam : IEventParam {
    int32_t activityType = 0;
    int32_t triggerActivityId = 0;
};

}  // namespace tolvaro
