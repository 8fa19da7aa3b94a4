#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace tolvaro {

// Also the index of a building in every five-element array of the islands.
enum class BuildingType : int32_t { House = 0, Statue = 1, Nature = 2, Pet = 3, Vehicle = 4 };

// The rules of the one integer that encodes a building's state: level n intact is n, damaged
// is 10 + n; the value 10 reads as level 0, intact.
struct BuildingState {
    static int32_t Level(int32_t value) { return value % 10; }
    static bool Damaged(int32_t value) { return value > 10; }
    static bool Attackable(int32_t value) {
        return value % 10 >= 2 || (value % 10 == 1 && value <= 10);
    }
    static int32_t BuildCount(int32_t value) { return value % 10 - value / 10; }
};

// Lower-case name of a building type ("house"); empty for any other number.
std::string BuildingTypeName(int32_t type);

struct BuildingData {
    BuildingType Type = BuildingType::House;
    int32_t Level = 0;
    bool Damaged = false;
    bool Attackable = false;

    static BuildingData ConvertFrom(BuildingType type, int32_t value);
    void SetLevel(int32_t value);
    // Attackable is left as it was.
    void Reset() {
        Level = 0;
        Damaged = false;
    }
};

// The in-memory island the island screens work with. Buildings live in a fixed array, so
// references to them stay valid for the island's lifetime.
struct IslandData {
    static constexpr size_t kBuildingCount = 5;

    int32_t Id = 0;
    std::string Name;
    std::array<BuildingData, kBuildingCount> Buildings{};

    BuildingData& House() { return Buildings[0]; }
    BuildingData& Statue() { return Buildings[1]; }
    BuildingData& Nature() { return Buildings[2]; }
    BuildingData& Pet() { return Buildings[3]; }
    BuildingData& Vehicle() { return Buildings[4]; }

    // Null for any number that is not a building type.
    BuildingData* GetBuildingData(int32_t type);
    const BuildingData* GetBuildingData(int32_t type) const;
    void Reset();
};

}  // namespace tolvaro
