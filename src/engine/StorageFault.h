#pragma once

#include <filesystem>
#include <string>

namespace tolvaro {

// A data folder that takes no writes (read-only, full, over quota) is a fault of the device,
// not of each file: it is told in one line that names the folder and what to do, once when it
// is first met and again at most once a minute of engine time while it lasts, instead of one
// error per failed write. What is already stored stays as it was; what the client holds in
// memory keeps being written until the folder takes it. Main thread only.
class StorageFault {
  public:
    static constexpr double kRepeatSeconds = 60;

    // Whether a failed write's errno is the folder's fault rather than the file's.
    static bool IsFolderFault(int error);
    // A write of `file` failed with `error` (an IsFolderFault one): told when it was not told
    // in the last kRepeatSeconds.
    static void Report(const std::filesystem::path& file, int error);
    // Tries a write in `folder` now (at start): reports the fault when the folder takes none.
    // True when it took the write.
    static bool Probe(const std::filesystem::path& folder);
    // A write went through again: the next failure is told at once.
    static void Cleared();

    // The fault holds (the last write failed so); how many lines told it so far.
    static bool Holds();
    static int Told();
    // Forgets the fault (tests).
    static void Reset();

    // The line that tells it: "the data folder F takes no writes (why): ...".
    static std::string Line(const std::filesystem::path& folder, int error);
};

}  // namespace tolvaro
