/*
 * Reads a pet record from a reply and writes it back under the same five keys; isEgg takes no
 * part, so a round trip resets it to false.
 */
#include "model/PetInfo.h"

#include <boost/json.hpp>

#include "engine/Log.h"

namespace tolvaro {

PetInfo PetInfo::Parse(const json::value* v, std::string_view owner) {
    PetInfo info;
    // Returns silently, unlike a wrong kind. The zero status equals kEgg, not kNotOwned.
    if (v == nullptr || v->is_null())
        return info;
    if (!v->is_object()) {
        Log::Error(owner, "pet: expected an object, found " + std::string(json::KindName(*v)));
        return info;
    }
    json::Reader r(v->get_object(), owner);
    info.id = r.Int32("id");
    info.level = r.Int32("level");
    info.curExp = r.Int32("curExp");
    info.activeExpireTime = r.Int("activeExpireTime");
    info.status = r.Int32("status");
    return info;
}

json::object PetInfo::ToJson() const {
    json::object o;
    o["id"] = id;
    o["level"] = level;
    o["curExp"] = curExp;
    o["activeExpireTime"] = activeExpireTime;
    o["status"] = status;
    return o;
}

}  // namespace tolvaro
