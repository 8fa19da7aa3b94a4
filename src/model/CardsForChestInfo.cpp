/*
 * Converts a chest's cool-down and skip state to and from a JSON object with the same four keys.
 * Parse returns a plain struct, so callers cannot tell an absent node from one full of zeros.
 */
#include "model/CardsForChestInfo.h"

#include <boost/json.hpp>

namespace tolvaro {

CardsForChestInfo CardsForChestInfo::Parse(const json::value* v, std::string_view owner) {
    CardsForChestInfo info;
    if (v == nullptr || v->is_null())
        return info;
    json::Reader r(*v, owner);
    info.cd = r.Int("cd");
    info.skipFlag = r.Int32("skipFlag");
    info.skipCount = r.Int32("skipCount");
    info.skipCost = r.Int32("skipCost");
    return info;
}

json::object CardsForChestInfo::ToJson() const {
    json::object o;
    o["cd"] = cd;
    o["skipFlag"] = skipFlag;
    o["skipCount"] = skipCount;
    o["skipCost"] = skipCost;
    return o;
}

}  // namespace tolvaro
