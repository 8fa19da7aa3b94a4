#pragma once

#include <filesystem>

namespace tolvaro {

// The read-only folder of resources shipped with the client (bundles packed from res/ at
// build time). TOLVARO_PACKAGED_DIR overrides the build tree's folder.
std::filesystem::path PackagedFolder();

}  // namespace tolvaro
