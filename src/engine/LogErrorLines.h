#pragma once

#include <string>
#include <vector>

namespace tolvaro {

// The error lines logged since start, whatever the level let through to the device log, so a
// run can name them in its report at the end. Each distinct line is kept once with how often it
// came, in the order of first appearance; past kLogErrorLinesKept distinct lines only the
// counts of those kept grow.
struct LogErrorLine {
    std::string line;  // "[Tag] message"
    int count = 0;
    double firstSeconds = 0;  // since start
};
inline constexpr size_t kLogErrorLinesKept = 200;

std::vector<LogErrorLine> LogErrorLinesSoFar();
// Starts the record again (tests).
void ForgetLogErrorLines();

}  // namespace tolvaro
