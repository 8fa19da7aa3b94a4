#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Json.h"

namespace tolvaro {

// One building of an island's configuration row as the server sends it.
struct TableBuilding {
    int32_t id = 0;  // not sent; stays 0 in server rows
    int32_t type = 0;
    std::vector<int64_t> prices;
    std::vector<int64_t> fixPrices;
    std::vector<int32_t> stars;
};

// The configuration of one island, from the login and build replies.
struct TableIsland {
    static constexpr int DEFAULT_BUILDING_NUM = 5;

    int32_t id = 0;
    std::string name;
    int32_t maxBuildingLevel = 0;
    int32_t badge = 0;
    int32_t rewardLevel = 0;
    std::vector<TableBuilding> buildings;  // wire order

    // Null or JSON null gives none; anything but an object is logged and gives none.
    static std::optional<TableIsland> Parse(const json::value* v,
                                            std::string_view owner = "TableIsland");
    // The first building row of that type, or null.
    const TableBuilding* GetBuilding(int32_t buildingType) const;
    const TableBuilding* GetBuildingById(int32_t buildingId) const;
};

// Building names by type; empty for any other value.
struct BuildingNameDef {
    static std::string GetName(int32_t type);
};

}  // namespace tolvaro
