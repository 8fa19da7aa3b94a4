/*
 * Works out building prices, upgrade counts and status strings from the player's profile and the
 * island tables. GetBuildingPrices turns each stored building value into the price of its next
 * step, and GetCanUpgradeBuildingNum compares those prices with the player's coins. The functions
 * hold no state and look the profile up on each call, so an absent profile gives 0 or false
 * instead of a failure.
 */
#include "island/IslandHelper.h"

#include "data/ConfigManager.h"

#include "data/TableManager.h"
#include "engine/Log.h"
#include "profile/HProfileManager.h"

namespace tolvaro {
namespace {
constexpr const char* kTag = "IslandHelper";

const Island* ProfileIsland() {
    if (!HProfileManager::HasInstance() || !HProfileManager::Instance().HasProfile())
        return nullptr;
    const auto& island = HProfileManager::Instance().Profile().island;
    return island ? &*island : nullptr;
}

// Writes one character per building in the order of the data, so damage on the first and fourth of
// five gives "10010". Null data gives an empty string, which differs from "00000" for an undamaged
// island.
template <typename Pred>
std::string StatusStr(const IslandData* data, Pred pred) {
    if (!data)
        return {};
    std::string s;
    for (const BuildingData& b : data->Buildings)
        s.push_back(pred(b) ? '1' : '0');
    return s;
}
}  // namespace

std::optional<IslandHelper::Prices> IslandHelper::GetBuildingPrices(const Island& island) {
    const TableIsland* row = TableManager::GetIslandById(island.id);
    if (!row)
        return std::nullopt;
    Prices prices;
    prices.fill(kNoPrice);
    if (!island.buildings)
        return prices;
    if (island.buildings->size() > IslandData::kBuildingCount)
        Log::Error(kTag, "GetBuildingPrices(): island " + std::to_string(island.id) + " has " +
                             std::to_string(island.buildings->size()) +
                             " building values; the extra ones are ignored");
    // The smaller size bounds the loop, so a short list leaves the remaining slots at kNoPrice and
    // a long one cannot write past the array.
    const size_t count = std::min(island.buildings->size(), IslandData::kBuildingCount);
    for (size_t t = 0; t < count; ++t) {
        const int32_t value = (*island.buildings)[t];
        const TableBuilding* building = row->GetBuilding(static_cast<int32_t>(t));
        if (!building) {
            Log::Error(kTag, "GetBuildingPrices(): island " + std::to_string(island.id) +
                                 " has no building row of type " + std::to_string(t));
            continue;
        }
        if (value < 0) {
            Log::Error(kTag, "GetBuildingPrices(): building " + std::to_string(t) +
                                 " has the value " + std::to_string(value));
            continue;
        }
        // Values 0 to 10 index the build prices directly: 3 reads prices[3]. A larger value is
        // decoded to a level, and repair prices start at level 1, so level 2 reads fixPrices[1].
        // An index outside its list leaves kNoPrice without a log line.
        if (value <= 10) {
            if (static_cast<size_t>(value) < building->prices.size())
                prices[t] = building->prices[static_cast<size_t>(value)];
        } else {
            const int32_t level = BuildingState::Level(value);
            if (level >= 1 && static_cast<size_t>(level) <= building->fixPrices.size())
                prices[t] = building->fixPrices[static_cast<size_t>(level - 1)];
        }
    }
    return prices;
}

int IslandHelper::GetCanUpgradeBuildingNum() {
    const Island* island = ProfileIsland();
    if (!island)
        return 0;
    const auto prices = GetBuildingPrices(*island);
    if (!prices)
        return 0;
    // Each price is compared with the full balance, not with what earlier purchases would leave.
    // With 500 coins, prices of 300, 500, 800, -1 and 0 count as 2.
    const int64_t coins = HProfileManager::Instance().Coins();
    int n = 0;
    for (int64_t price : *prices)
        if (price > 0 && price <= coins)
            ++n;
    return n;
}

bool IslandHelper::isQuickBuildAccess() {
    return HProfileManager::HasInstance() && HProfileManager::Instance().IslandId() >=
                                                 ConfigManager::Instance().quickBuildOpenIsland();
}

bool IslandHelper::FirstBuildingBuilt() {
    const Island* island = ProfileIsland();
    if (!island)
        return false;
    // A later island counts as past the first building, even while its own buildings are all at 0.
    if (island->id != 1)
        return true;
    // The loop below dereferences island->buildings, so this check has to come first.
    if (!island->HasFiveBuildings())
        return false;
    for (int32_t v : *island->buildings)
        if (v > 0)
            return true;
    return false;
}

std::string IslandHelper::GetBuildingFixStatusStr(const IslandData* islandData) {
    return StatusStr(islandData, [](const BuildingData& b) { return b.Damaged; });
}

std::string IslandHelper::GetBuildingAttackStatusStr(const IslandData* islandData) {
    return StatusStr(islandData, [](const BuildingData& b) { return b.Attackable; });
}

bool IslandHelper::IsSafeIslandName(std::string_view name, std::string_view owner) {
    // The length is counted in bytes, and a letter outside ASCII fails the check below.
    bool ok = !name.empty() && name.size() <= 64;
    for (char c : name) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                             (c >= '0' && c <= '9') || c == '_' || c == '-';
        ok = ok && allowed;
    }
    if (!ok)
        Log::Error(owner, "refused the island name \"" + std::string(name.substr(0, 64)) +
                              "\": only letters, digits, \"_\" and \"-\" may name island files");
    return ok;
}

}  // namespace tolvaro
