#pragma once

#include <boost/json/fwd.hpp>
#include <cstdint>
#include <map>
#include <optional>

#include "model/Item.h"

namespace tolvaro {

// A reward-boom window of a collect event's record: while it is open, the sections listed in
// `itemDic` pay their extra item on top of the section's own reward.
struct BoomSchedule {
    int64_t startTime = 0;  // ms of server time
    int64_t endTime = 0;    // exclusive
    std::map<int32_t, Item> itemDic;

    bool isOpenAt(int64_t serverTime) const {
        return startTime <= serverTime && serverTime < endTime;
    }

    // None for an absent or JSON-null value; "items" members whose name is no section index
    // or whose value is no item are skipped (logged).
    static std::optional<BoomSchedule> Parse(const boost::json::value* json);
};

}  // namespace tolvaro
