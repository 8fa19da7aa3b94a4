#include "island/IslandBundleFiles.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "model/IslandData.h"

namespace tolvaro {
namespace {

const char* kTypeWords[] = {"house", "statue", "nature", "pet", "vehicle"};

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

std::vector<std::string> IslandBundleFiles(const std::string& name, const IslandData& islandData,
                                           bool isAttack) {
    std::vector<std::string> files{"Island/" + name + "/" + Lower(name) + "_island.bdl"};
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
        const int32_t after = b.Damaged ? b.Level - 1 : b.Level;
        if (after > 0)
            files.push_back(folder + word + std::to_string(after) + "_damaged.png");
    }
    return files;
}

}  // namespace tolvaro
