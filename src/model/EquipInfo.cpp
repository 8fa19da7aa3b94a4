/*
 * Converts an equipment stack to and from a JSON object with four keys. A null node gives none
 * silently, while another non-object also logs the kind found.
 */
#include "model/EquipInfo.h"

#include <boost/json.hpp>

#include "engine/Log.h"

namespace tolvaro {

std::optional<EquipInfo> EquipInfo::Parse(const json::value* v, std::string_view owner) {
    if (v == nullptr || v->is_null())
        return std::nullopt;
    if (!v->is_object()) {
        Log::Error(owner,
                   "equipment: expected an object, found " + std::string(json::KindName(*v)));
        return std::nullopt;
    }
    json::Reader r(v->get_object(), owner);
    // The four-argument constructor keeps the guid and upgradeTime as sent; the two-argument one
    // would replace them with the item id and -1.
    return EquipInfo(r.Int("guid"), r.Int32("itemId"), r.Int32("itemCount"), r.Int("upgradeTime"));
}

json::object EquipInfo::toJson() const {
    json::object o;
    o["guid"] = guid;
    o["itemId"] = itemId;
    o["itemCount"] = itemCount;
    o["upgradeTime"] = upgradeTime;
    return o;
}

}  // namespace tolvaro
