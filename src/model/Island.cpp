/*
 * Converts an island between its JSON record, the raw list of building values and the IslandData
 * used in memory. The raw list is optional and may have any length, so reads by building type go
 * through BuildingValue, which demands exactly five entries. Writes go through SetBuildingValue,
 * which only demands that the index exists.
 */
#include "model/Island.h"

#include <algorithm>
#include <boost/json.hpp>

#include "engine/Log.h"

namespace tolvaro {

std::optional<Island> Island::Parse(const json::value* v, std::string_view owner) {
    if (v == nullptr || v->is_null())
        return std::nullopt;
    if (!v->is_object()) {
        Log::Error(owner, "island: expected an object, found " + std::string(json::KindName(*v)));
        return std::nullopt;
    }
    json::Reader r(v->get_object(), owner);
    Island island;
    island.id = r.Int32("id");
    island.name = r.String("name");
    island.badge = r.Int32("badge");
    if (const auto* arr = r.Array("buildings")) {
        island.buildings.emplace();
        island.buildings->reserve(arr->size());
        for (const auto& element : *arr) {
            // A bad element is logged and stored as 0, so 2,"x",4 becomes 2,0,4 and the 4 still
            // belongs to type 2.
            auto n = json::ReadInt32(element);
            if (!n)
                Log::Error(owner, "island \"buildings\": expected a 32-bit integer, found " +
                                      std::string(json::KindName(element)));
            // Keep the position: a building's index is its type.
            island.buildings->push_back(n.value_or(0));
        }
    }
    return island;
}

json::object Island::ToJson() const {
    json::object o;
    o["id"] = id;
    o["name"] = name;
    // An absent list leaves the key out, while an empty one is written as an empty array.
    if (buildings) {
        json::array a;
        for (int32_t b : *buildings)
            a.push_back(b);
        o["buildings"] = std::move(a);
    }
    return o;
}

int32_t Island::BuildingValue(BuildingType type) const {
    if (!HasFiveBuildings())
        return 0;
    return (*buildings)[static_cast<size_t>(type)];
}

IslandData Island::ConvertToIslandData() const {
    IslandData data;
    data.Id = id;
    data.Name = name;
    for (size_t t = 0; t < IslandData::kBuildingCount; ++t) {
        const auto type = static_cast<BuildingType>(t);
        data.Buildings[t] = BuildingData::ConvertFrom(type, BuildingValue(type));
    }
    return data;
}

// Sums the steps of the five types. Values 3,12,0,1,0 give 3+1+0+1+0 = 5, since 12 is level 2 less
// one for damage. A list of another length counts 0.
int32_t Island::getIslandBuildCount() const {
    int32_t count = 0;
    for (size_t t = 0; t < IslandData::kBuildingCount; ++t)
        count += BuildingState::BuildCount(BuildingValue(static_cast<BuildingType>(t)));
    return count;
}

void Island::Reset() {
    id = 1;
    // Filling instead of clearing keeps HasFiveBuildings true for a list that had five entries.
    // Name and badge stay unchanged.
    if (buildings)
        std::fill(buildings->begin(), buildings->end(), 0);
}

bool Island::SetBuildingValue(int32_t type, int32_t value) {
    if (!buildings || type < 0 || type >= static_cast<int32_t>(buildings->size()))
        return false;
    (*buildings)[static_cast<size_t>(type)] = value;
    return true;
}

}  // namespace tolvaro
