#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Json.h"
#include "model/IslandData.h"

namespace tolvaro {

// One island as the server and the profile record it: its number in the sequence, its name
// (which also names its asset bundles), its badge and one value per building (indexed by
// building type; a valid island has five).
struct Island {
    int32_t id = 0;
    std::string name;
    int32_t badge = 0;
    std::optional<std::vector<int32_t>> buildings;

    static std::optional<Island> Parse(const json::value* v, std::string_view owner = "Island");
    // "id", "name" and, when present, "buildings"; the badge is not written.
    json::object ToJson() const;

    // The raw building value of one building; 0 unless there are exactly five values.
    int32_t houseLevel() const { return BuildingValue(BuildingType::House); }
    int32_t statueLevel() const { return BuildingValue(BuildingType::Statue); }
    int32_t natureLevel() const { return BuildingValue(BuildingType::Nature); }
    int32_t petLevel() const { return BuildingValue(BuildingType::Pet); }
    int32_t vehicleLevel() const { return BuildingValue(BuildingType::Vehicle); }
    int32_t BuildingValue(BuildingType type) const;
    bool HasFiveBuildings() const {
        return buildings && buildings->size() == IslandData::kBuildingCount;
    }

    IslandData ConvertToIslandData() const;
    // Building steps standing on the island; a damaged building counts one step less.
    int32_t getIslandBuildCount() const;
    // Back to island 1 with nothing built; the value list keeps its length.
    void Reset();
    void AddBuildCount() {}
    // Stores a building value when the type lies within the value list.
    bool SetBuildingValue(int32_t type, int32_t value);

    bool operator==(const Island&) const = default;
};

}  // namespace tolvaro
