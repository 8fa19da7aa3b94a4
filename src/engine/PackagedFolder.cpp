/*
 * Picks the resource folder at run time; an empty environment variable counts as unset.
 */
#include "engine/PackagedFolder.h"

#include <cstdlib>

namespace tolvaro {

std::filesystem::path PackagedFolder() {
    if (const char* dir = std::getenv("TOLVARO_PACKAGED_DIR"); dir != nullptr && *dir != '\0')
        return dir;
    return TOLVARO_DEFAULT_PACKAGED_DIR;
}

}  // namespace tolvaro
