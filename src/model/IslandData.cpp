/*
 * Unpacks raw building values into level, damage and attackable flags, and gives access to
 * buildings by number. The decoding rules sit in BuildingState; SetLevel applies all three to the
 * same value, so the fields agree afterwards.
 */
#include "model/IslandData.h"

namespace tolvaro {

std::string BuildingTypeName(int32_t type) {
    static constexpr const char* kNames[IslandData::kBuildingCount] = {"house", "statue", "nature",
                                                                       "pet", "vehicle"};
    if (type < 0 || type >= static_cast<int32_t>(IslandData::kBuildingCount))
        return {};
    return kNames[type];
}

BuildingData BuildingData::ConvertFrom(BuildingType type, int32_t value) {
    BuildingData data;
    data.Type = type;
    data.SetLevel(value);
    return data;
}

void BuildingData::SetLevel(int32_t value) {
    // Value 13 gives level 3, damaged and attackable; 11 gives level 1, damaged and not
    // attackable.
    Level = BuildingState::Level(value);
    Damaged = BuildingState::Damaged(value);
    Attackable = BuildingState::Attackable(value);
}

BuildingData* IslandData::GetBuildingData(int32_t type) {
    if (type < 0 || type >= static_cast<int32_t>(kBuildingCount))
        return nullptr;
    return &Buildings[static_cast<size_t>(type)];
}

const BuildingData* IslandData::GetBuildingData(int32_t type) const {
    // The cast is sound because the other overload only checks the range and takes an address.
    return const_cast<IslandData*>(this)->GetBuildingData(type);
}

void IslandData::Reset() {
    Id = 1;
    for (BuildingData& b : Buildings)
        b.Reset();
}

}  // namespace tolvaro
