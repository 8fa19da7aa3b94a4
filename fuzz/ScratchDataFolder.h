#pragma once

// A data folder of the fuzzing process's own, for targets whose every input writes files (the
// settings store syncs each save, a bundle is written per input): in memory where the machine
// has one, which spares each input the disk, and removed at exit, since a folder left in memory
// would hold on to the machine's memory.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace tolvaro::fuzzing {

// Made on the first call, under `name` and the process id; later calls return the same folder.
inline const std::string& ScratchDataFolder(const std::string& name) {
    static const std::string dir = [&name] {
        std::error_code ec;
        const std::filesystem::path root = std::filesystem::is_directory("/dev/shm", ec)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        std::string path = (root / (name + "-" + std::to_string(getpid()))).string();
        std::filesystem::create_directories(path);
        return path;
    }();
    static const bool removedAtExit = [] {
        return std::atexit([] {
                   std::error_code ec;
                   std::filesystem::remove_all(dir, ec);
               }) == 0;
    }();
    (void)removedAtExit;
    return dir;
}

}  // namespace tolvaro::fuzzing
