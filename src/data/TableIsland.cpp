#include "data/TableIsland.h"

#include <boost/json.hpp>

#include "engine/Log.h"

namespace tolvaro {
namespace {

template <class T>
std::vector<T> Numbers(const json::Reader& r, std::string_view key) {
    std::vector<T> out;
    if (const json::array* arr = r.Array(key)) {
        for (const json::value& v : *arr) {
            std::optional<T> n;
            if constexpr (sizeof(T) == 8)
                n = json::AsInt(v);
            else
                n = json::AsInt32(v);
            if (n)
                out.push_back(*n);
            else
                Log::Error(r.Owner(), std::string("element of \"") + std::string(key) +
                                          "\" has kind " + std::string(json::KindName(v)));
        }
    }
    return out;
}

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
                continue;
            }
            json::Reader br(b.get_object(), owner);
            TableBuilding building;
            building.type = br.Int32("type");
            building.prices = Numbers<int64_t>(br, "prices");
            building.fixPrices = Numbers<int64_t>(br, "fixPrices");
            building.stars = Numbers<int32_t>(br, "stars");
            t.buildings.push_back(std::move(building));
        }
    }
    return t;
}

const TableBuilding* TableIsland::GetBuilding(int32_t buildingType) const {
    for (const auto& b : buildings) {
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
    if (type < 0 || type > 4)
        return "";
    return kNames[type];
}

}  // namespace tolvaro
