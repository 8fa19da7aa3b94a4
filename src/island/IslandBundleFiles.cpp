/*
 * Turns an island's name and its buildings' levels into content paths, the bundle first and the
 * pictures after it in building order; a building at level 0 or below adds none.
 */
#include "island/IslandBundleFiles.h"

#include <cstdint>

#include "engine/TextBytes.h"
#include "model/IslandData.h"

namespace tolvaro {
namespace {

const char* kTypeWords[] = {"house", "statue", "nature", "pet", "vehicle"};

}  // namespace

std::vector<std::string> IslandBundleFiles(const std::string& name, const IslandData& islandData,
                                           bool isAttack) {
    std::vector<std::string> files{"Island/" + name + "/" + text::AsciiLower(name) + "_island.bdl"};
    const std::string folder = "Island/" + name + "/" + name + "_texture/" + name + "_";
    for (size_t type = 0; type < IslandData::kBuildingCount; ++type) {
        const BuildingData& b = islandData.Buildings[type];
        if (b.Level <= 0)
            continue;
        const std::string word = kTypeWords[type];
        files.push_back(folder + word + std::to_string(b.Level) + (b.Damaged ? "_damaged" : "") +
                        ".png");
        if (!isAttack)
            continue;
        // For an attack, a damaged level 3 statue lists statue3_damaged and statue2_damaged, an
        // intact one statue3 and statue3_damaged. A damaged level 1 building drops to 0 and adds
        // nothing more.
        const int32_t after = b.Damaged ? b.Level - 1 : b.Level;
        if (after > 0)
            files.push_back(folder + word + std::to_string(after) + "_damaged.png");
    }
    return files;
}

}  // namespace tolvaro
