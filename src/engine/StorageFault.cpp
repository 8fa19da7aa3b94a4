/*
 * Turns repeated write failures of one folder into a few log lines. Writers pass a failed write's
 * errno through IsFolderFault and then to Report, and call Cleared after a success; Probe does
 * both for a trial write. They share one static state that says whether the fault holds and when
 * it was last told.
 */
#include "engine/StorageFault.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "DataFolder";

struct FaultState {
    bool holds = false;
    std::optional<double> toldAt;
    int told = 0;
};

FaultState& State() {
    static FaultState state;
    return state;
}

// The folder the fault lies in: the data folder when the file is in it.
std::filesystem::path FolderOf(const std::filesystem::path& file) {
    const std::filesystem::path data = DataFolder::Path();
    // Compares whole path components, not characters: with data folder /a/b, the file /a/b/c/x
    // gives /a/b, while /a/bc/x does not match and gives its own parent /a/bc.
    const auto [end, _] = std::mismatch(data.begin(), data.end(), file.begin(), file.end());
    return end == data.end() ? data : file.parent_path();
}

}  // namespace

bool StorageFault::IsFolderFault(int error) {
    return error == EROFS || error == EACCES || error == EPERM || error == ENOSPC ||
           error == EDQUOT;
}

std::string StorageFault::Line(const std::filesystem::path& folder, int error) {
    const bool full = error == ENOSPC || error == EDQUOT;
    return "the data folder " + folder.string() + " takes no writes (" + std::strerror(error) +
           "): the player's changes are kept in memory only and what is stored stays as it "
           "was; " +
           (full ? "free some space on its disk" : "make it writable") +
           ", or set TOLVARO_DATA_DIR to a writable folder";
}

void StorageFault::Report(const std::filesystem::path& file, int error) {
    FaultState& state = State();
    state.holds = true;
    const double now = Time::time();
    // Told at 100, a failure at 130 is silent and one at 160 is told again. Silent failures leave
    // toldAt alone, so they do not push the next line back.
    if (state.toldAt && now - *state.toldAt < kRepeatSeconds)
        return;
    state.toldAt = now;
    ++state.told;
    Log::Warning(kTag, Line(FolderOf(file), error));
}

bool StorageFault::Probe(const std::filesystem::path& folder) {
    const std::filesystem::path probe = folder / ".write-probe";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // errno is saved before close() and unlink(), which may overwrite it.
    int error = fd < 0 ? errno : 0;
    if (fd >= 0) {
        if (::write(fd, "1", 1) != 1)
            error = errno;
        ::close(fd);
        ::unlink(probe.c_str());
    }
    if (error == 0) {
        Cleared();
        return true;
    }
    if (IsFolderFault(error))
        Report(probe, error);
    else
        Log::Error(kTag,
                   "Probe(): cannot write in " + folder.string() + ": " + std::strerror(error));
    return false;
}

// Cheap enough to call after each good write: it logs only if a fault was held. The count of told
// lines is kept.
void StorageFault::Cleared() {
    FaultState& state = State();
    if (state.holds)
        Log::Info(kTag, "the data folder takes writes again");
    state.holds = false;
    state.toldAt.reset();
}

bool StorageFault::Holds() {
    return State().holds;
}

int StorageFault::Told() {
    return State().told;
}

void StorageFault::Reset() {
    State() = FaultState{};
}

}  // namespace tolvaro
