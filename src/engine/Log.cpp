/*
 * Formats log lines and passes them to the installed sink or to standard error, while keeping a
 * separate record of errors. The four level shorthands all end in Write, which counts and records
 * an error before the level filter can drop it. Level, override, sink, counter and record sit in
 * one state object, and every function that touches it takes its mutex first.
 */
#include "engine/Log.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "engine/LogErrorLines.h"
#include "engine/LogLevelName.h"

namespace tolvaro {
namespace {

// Lines carry the seconds since the process started, so a transcript reads against the clock.
const std::chrono::steady_clock::time_point kStart = std::chrono::steady_clock::now();

double SecondsSinceStart() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
}

// An unknown name sets nothing here; the client refuses it at start with a message.
std::optional<LogLevel> LevelFromEnvironment() {
    const char* value = std::getenv("TOLVARO_LOG_LEVEL");
    return value == nullptr ? std::nullopt : LogLevelNamed(value);
}

// The socket threads log too, so the sink and counters are guarded.
struct LogState {
    std::mutex mutex;
    // Must stay declared before level, whose initialiser reads it: members initialise in
    // declaration order.
    std::optional<LogLevel> override = LevelFromEnvironment();
    LogLevel level = override.value_or(LogLevel::Info);
    Log::Sink sink;
    int errors = 0;
    std::vector<LogErrorLine> errorLines;
};

LogState& State() {
    // Built on the first call, which is when the environment variable is read.
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "D";
        case LogLevel::Info:
            return "I";
        case LogLevel::Warning:
            return "W";
        case LogLevel::Error:
            return "E";
        case LogLevel::Off:
            break;
    }
    return "?";
}

void KeepErrorLine(LogState& state, const std::string& line, double seconds) {
    // A repeat raises only the count, so the stored time stays that of the first appearance.
    auto kept = std::ranges::find(state.errorLines, line, &LogErrorLine::line);
    if (kept != state.errorLines.end())
        ++kept->count;
    else if (state.errorLines.size() < kLogErrorLinesKept)
        state.errorLines.push_back({line, 1, seconds});
}

}  // namespace

std::vector<LogErrorLine> LogErrorLinesSoFar() {
    std::lock_guard lock(State().mutex);
    // The copy is made before the lock is released, so later logging cannot change it.
    return State().errorLines;
}

void ForgetLogErrorLines() {
    std::lock_guard lock(State().mutex);
    State().errorLines.clear();
}

void Log::Debug(std::string_view tag, std::string_view message) {
    Write(LogLevel::Debug, tag, message);
}
void Log::Info(std::string_view tag, std::string_view message) {
    Write(LogLevel::Info, tag, message);
}
void Log::Warning(std::string_view tag, std::string_view message) {
    Write(LogLevel::Warning, tag, message);
}
void Log::Error(std::string_view tag, std::string_view message) {
    Write(LogLevel::Error, tag, message);
}

void Log::Write(LogLevel level, std::string_view tag, std::string_view message) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    const bool error = level == LogLevel::Error;
    if (error)
        ++state.errors;
    // Errors pass here even when filtered. With the level at Off (4), an Error (3) is still
    // counted and recorded, then dropped by the second check.
    if (!error && (level < state.level || level == LogLevel::Off))
        return;
    std::string line;
    // The 3 covers the opening bracket, the closing bracket and the space.
    line.reserve(tag.size() + message.size() + 3);
    line.append("[").append(tag).append("] ").append(message);
    const double seconds = SecondsSinceStart();
    if (error)
        KeepErrorLine(state, line, seconds);
    if (level < state.level)
        return;
    if (state.sink) {
        // Runs with the mutex held, so a sink must not call back into Log: the mutex is not
        // recursive.
        state.sink(level, line);
        return;
    }
    std::fprintf(stderr, "%s %9.3f %s\n", LevelName(level), seconds, line.c_str());
}

void Log::SetLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    if (!State().override)
        State().level = level;
}

void Log::OverrideLevel(std::optional<LogLevel> level) {
    std::lock_guard lock(State().mutex);
    // Clearing the override leaves the current level in force until the next SetLevel.
    State().override = level;
    if (level)
        State().level = *level;
}

LogLevel Log::Level() {
    std::lock_guard lock(State().mutex);
    return State().level;
}

void Log::SetSink(Sink sink) {
    std::lock_guard lock(State().mutex);
    State().sink = std::move(sink);
}

int Log::ErrorCount() {
    std::lock_guard lock(State().mutex);
    return State().errors;
}

void Log::ResetErrorCount() {
    std::lock_guard lock(State().mutex);
    // The recorded error lines stay; ForgetLogErrorLines clears those and leaves this count.
    State().errors = 0;
}

}  // namespace tolvaro
