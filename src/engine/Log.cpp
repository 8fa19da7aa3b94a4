#include "engine/Log.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace tolvaro {
namespace {

std::optional<LogLevel> LevelFromEnvironment() {
    const char* value = std::getenv("TOLVARO_LOG_LEVEL");
    if (value == nullptr)
        return std::nullopt;
    std::string_view v(value);
    if (v == "debug")
        return LogLevel::Debug;
    if (v == "warning")
        return LogLevel::Warning;
    if (v == "error")
        return LogLevel::Error;
    if (v == "off")
        return LogLevel::Off;
    return LogLevel::Info;
}

// The socket threads log too, so the sink and counters are guarded.
struct LogState {
    std::mutex mutex;
    std::optional<LogLevel> override = LevelFromEnvironment();
    LogLevel level = override.value_or(LogLevel::Info);
    Log::Sink sink;
    int errors = 0;
};

LogState& State() {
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

}  // namespace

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
    if (level == LogLevel::Error)
        ++state.errors;
    if (level < state.level || level == LogLevel::Off)
        return;
    std::string line;
    line.reserve(tag.size() + message.size() + 3);
    line.append("[").append(tag).append("] ").append(message);
    if (state.sink) {
        state.sink(level, line);
        return;
    }
    std::fprintf(stderr, "%s %s\n", LevelName(level), line.c_str());
}

void Log::SetLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    if (!State().override)
        State().level = level;
}

void Log::OverrideLevel(std::optional<LogLevel> level) {
    std::lock_guard lock(State().mutex);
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
    State().errors = 0;
}

}  // namespace tolvaro
