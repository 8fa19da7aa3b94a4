#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/Island.h"
#include "model/IslandData.h"

namespace tolvaro {

// Island rules that read the player's own state and the island tables.
class IslandHelper {
  public:
    static constexpr int64_t kNoPrice = -1;
    using Prices = std::array<int64_t, IslandData::kBuildingCount>;

    // The price of the next step of each building in building-type order: a level's build price,
    // or a damaged building's repair price. A building whose price cannot be found (no table row
    // for its type, a value beyond the price list, a negative value) gets kNoPrice and the
    // others keep theirs. None without a table row for the island.
    static std::optional<Prices> GetBuildingPrices(const Island& island);
    // Buildings of the player's island whose next step the player's coins pay now.
    static int GetCanUpgradeBuildingNum();
    static bool FirstBuildingBuilt();
    // Quick building (a tap on an intact building builds it) is open from the configured
    // island on.
    static bool isQuickBuildAccess();
    // Five characters, "1" where the building is damaged (or attackable); empty without data.
    static std::string GetBuildingFixStatusStr(const IslandData* islandData);
    static std::string GetBuildingAttackStatusStr(const IslandData* islandData);

    // Island and building names that come from the server or the tables name bundles and cache
    // files: only letters, digits, "_" and "-", 1 to 64 characters. A refusal is logged, naming
    // `owner`.
    static bool IsSafeIslandName(std::string_view name, std::string_view owner);
};

}  // namespace tolvaro
