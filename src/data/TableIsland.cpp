/*
 * Turns one island object from a server reply into a TableIsland and answers lookups on its
 * buildings. Parse reads the plain fields, then each building through a reader of its own; Numbers
 * reads the per-level lists. Bad input is logged and replaced or left out, so one bad element does
 * not lose the island.
 */
#include "data/TableIsland.h"

#include <boost/json.hpp>

#include "engine/Log.h"

namespace tolvaro {
namespace {

// A list indexed by level: an unreadable element takes `fallback` in its own place, so that
// every later level keeps its own value.
template <class T>
std::vector<T> Numbers(const json::Reader& r, std::string_view key, T fallback) {
    std::vector<T> out;
    if (const json::array* arr = r.Array(key)) {
        out.reserve(arr->size());
        for (const json::value& v : *arr) {
            std::optional<T> n;
            // The choice is made at compile time: prices go through the 64-bit reader, stars
            // through the 32-bit one.
            if constexpr (sizeof(T) == 8)
                n = json::ReadInt(v);
            else
                n = json::ReadInt32(v);
            if (!n)
                Log::Error(r.Owner(), std::string("element ") + std::to_string(out.size()) +
                                          " of \"" + std::string(key) + "\" has kind " +
                                          std::string(json::KindName(v)));
            // With fallback -1, a list of 100, an unreadable element and 300 becomes 100, -1, 300,
            // so index 2 still holds 300.
            out.push_back(n.value_or(fallback));
        }
    }
    return out;
}

// The tables' mark for a level without a price.
constexpr int64_t kNoPrice = -1;

}  // namespace

std::optional<TableIsland> TableIsland::Parse(const json::value* v, std::string_view owner) {
    if (v == nullptr || v->is_null())
        return std::nullopt;
    if (!v->is_object()) {
        Log::Error(owner, std::string("Parse(): expected an object, found ") +
                              std::string(json::KindName(*v)));
        return std::nullopt;
    }
    json::Reader r(v->get_object(), owner);
    TableIsland t;
    t.id = r.Int32("id");
    t.name = r.String("name");
    t.maxBuildingLevel = r.Int32("maxBuildingLevel");
    t.badge = r.Int32("badge");
    t.rewardLevel = r.Int32("rewardLevel");
    if (const json::array* arr = r.Array("buildings")) {
        for (const json::value& b : *arr) {
            if (!b.is_object()) {
                Log::Error(owner, "a building that is not an object is skipped");
                // Skipping moves later buildings up one place, so a position in buildings need not
                // match the one in the reply; look rows up by type.
                continue;
            }
            json::Reader br(b.get_object(), owner);
            TableBuilding building;
            building.type = br.Int32("type");
            building.prices = Numbers<int64_t>(br, "prices", kNoPrice);
            building.fixPrices = Numbers<int64_t>(br, "fixPrices", kNoPrice);
            building.stars = Numbers<int32_t>(br, "stars", 0);
            t.buildings.push_back(std::move(building));
        }
    }
    return t;
}

const TableBuilding* TableIsland::GetBuilding(int32_t buildingType) const {
    for (const auto& b : buildings) {
        // The pointer leads into buildings and lasts until that vector changes or the island goes
        // away.
        if (b.type == buildingType)
            return &b;
    }
    return nullptr;
}

const TableBuilding* TableIsland::GetBuildingById(int32_t buildingId) const {
    for (const auto& b : buildings) {
        if (b.id == buildingId)
            return &b;
    }
    return nullptr;
}

std::string BuildingNameDef::GetName(int32_t type) {
    static const char* const kNames[] = {"House", "Statue", "Nature", "Pet", "Vehicle"};
    // Guards the array access: 4 is the last index of kNames, so a new name needs a new bound.
    // Type 1 gives "Statue".
    if (type < 0 || type > 4)
        return "";
    return kNames[type];
}

}  // namespace tolvaro
