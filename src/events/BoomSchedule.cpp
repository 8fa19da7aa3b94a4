/*
 * Turns the JSON of a reward-boom window into a BoomSchedule, reading the two times first and then
 * the extra items keyed by section index.
 */
#include "events/BoomSchedule.h"

#include <boost/json.hpp>
#include "engine/Json.h"
#include "engine/Log.h"

namespace tolvaro {

std::optional<BoomSchedule> BoomSchedule::Parse(const boost::json::value* json) {
    const json::object* obj = json::RecordObject(json, "BoomSchedule");
    if (!obj)
        return std::nullopt;
    json::Reader r(*obj, "BoomSchedule");
    BoomSchedule s;
    s.startTime = r.Int("startTime");
    s.endTime = r.Int("endTime");
    // Without "items" the window keeps its times and an empty table, so it can be open and still
    // pay nothing extra.
    if (const json::object* items = r.Object("items")) {
        for (const auto& [key, value] : *items) {
            const std::optional<int32_t> index = json::ParseIntKey(key);
            std::optional<Item> item = Item::Parse(value, "BoomSchedule");
            if (!index || !item) {
                Log::Error("BoomSchedule",
                           "Parse(): skipped the entry \"" + std::string(key) + "\"");
                continue;
            }
            s.itemDic[*index] = std::move(*item);
        }
    }
    return s;
}

}  // namespace tolvaro
