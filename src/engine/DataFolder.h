#pragma once

#include <filesystem>

namespace tolvaro {

// The folder that keeps the player's data across runs: settings, caches, logs.
// TOLVARO_DATA_DIR when set, else $XDG_DATA_HOME/tolvaro, else ~/.local/share/tolvaro.
class DataFolder {
  public:
    // The folder, created when missing (a failure to create it is logged; the path is still
    // returned so that the caller's own file operation reports the error).
    static std::filesystem::path Path();
    // The folder's name as the environment gives it now; nothing on disk is looked at or made.
    static std::filesystem::path Location();
    // A file or folder inside the data folder.
    static std::filesystem::path File(const std::filesystem::path& relative);
};

}  // namespace tolvaro
