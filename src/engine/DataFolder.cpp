/*
 * Picks the data folder from the environment anew on each call, so a changed variable takes effect
 * at once; only Path and File touch the disk.
 */
#include "engine/DataFolder.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include "engine/Log.h"

namespace tolvaro {
namespace {

std::filesystem::path Resolve() {
    if (const char* dir = std::getenv("TOLVARO_DATA_DIR"); dir != nullptr && *dir != '\0')
        return dir;
    // XDG says a relative XDG_DATA_HOME is invalid and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/')
        return std::filesystem::path(xdg) / "tolvaro";
    // An empty variable counts as unset here and above; without a usable one the system's
    // temporary folder serves.
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return std::filesystem::path(home) / ".local" / "share" / "tolvaro";
    return std::filesystem::temp_directory_path() / "tolvaro";
}

}  // namespace

std::filesystem::path DataFolder::Location() {
    return Resolve();
}

std::filesystem::path DataFolder::Path() {
    std::filesystem::path path = Resolve();
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec)
        Log::Error("DataFolder", "Path(): cannot create " + path.string() + ": " + ec.message());
    return path;
}

// Creates the data folder itself but no subfolders named in `relative`. An absolute `relative`
// replaces the folder, as path's operator/ does.
std::filesystem::path DataFolder::File(const std::filesystem::path& relative) {
    return Path() / relative;
}

}  // namespace tolvaro
