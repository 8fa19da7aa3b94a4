#pragma once

#include <string>
#include <vector>

namespace tolvaro {

struct IslandData;

// The content files a target island needs to be shown as it stands: its bundle and the
// pictures of its buildings at their levels, damaged or not, and for an attack also the
// picture of each building as the attack leaves it (one level down, damaged).
std::vector<std::string> IslandBundleFiles(const std::string& islandName,
                                           const IslandData& islandData, bool isAttack);

}  // namespace tolvaro
