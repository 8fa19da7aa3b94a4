/*
 * Reads a target player with island, stakes and pet levels from JSON, and writes it back without
 * the pets. Parse refuses only a node that is not an object; inside one, target and island may
 * each stay empty. Parsing what ToJson wrote therefore gives pet levels of 0.
 */
#include "model/TargetInfo.h"

#include <boost/json.hpp>

#include "engine/Log.h"

namespace tolvaro {

std::optional<TargetInfo> TargetInfo::Parse(const json::value* v, std::string_view owner) {
    if (v == nullptr || v->is_null())
        return std::nullopt;
    if (!v->is_object()) {
        Log::Error(owner, std::string("Parse(): expected an object, found ") +
                              std::string(json::KindName(*v)));
        return std::nullopt;
    }
    json::Reader r(v->get_object(), owner);
    TargetInfo t;
    t.target = HPlayer::Parse(r.Value("target"));
    t.island = Island::Parse(r.Value("island"));
    t.raidCoins = r.Int("raidCoins");
    t.coins = r.Int("coins");
    t.attackEquipId = r.Int32("attackEquipId");
    t.raidEquipId = r.Int32("raidEquipId");
    if (const json::array* pets = r.Array("pets")) {
        for (const json::value& pet : *pets) {
            if (!pet.is_object())
                continue;
            json::Reader p(pet.get_object(), owner);
            const int32_t id = p.Int32("id");
            // Guards the three-element array. Pet 2 at level 5 sets petList[1] to 5; an id of 0 or
            // 4 is skipped without a log line, and a repeated id keeps its last level.
            if (id >= 1 && id <= 3)
                t.petList[id - 1] = p.Int32("level");
        }
    }
    return t;
}

json::object TargetInfo::ToJson() const {
    json::object o;
    o["target"] = target ? json::value(target->ToJson()) : json::value(nullptr);
    o["island"] = island ? json::value(island->ToJson()) : json::value(nullptr);
    o["raidCoins"] = raidCoins;
    o["coins"] = coins;
    o["attackEquipId"] = attackEquipId;
    o["raidEquipId"] = raidEquipId;
    return o;
}

}  // namespace tolvaro
