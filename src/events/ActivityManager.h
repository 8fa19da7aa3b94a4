#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/IEventParam.h"
#include "core/Singleton.h"
#include "events/ActivityBase.h"

namespace tolvaro {

// What "JoinActivity" carries: the events that were joined.
struct joinActivityParam : IEventParam {
    std::vector<int32_t> activityIdList;
};

// The live events known to the client, by activity id. Main thread only.
class ActivityManager : public Singleton<ActivityManager> {
  public:
    std::map<int32_t, std::shared_ptr<ActivityBase>> activityMap;

    ActivityBase* getActivity(int32_t activityId) const {
        auto it = activityMap.find(activityId);
        return it == activityMap.end() ? nullptr : it->second.get();
    }

  private:
    friend class Singleton<ActivityManager>;
    ActivityManager() = default;
};

}  // namespace tolvaro
