#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tolvaro {

// One logging facility for the whole client. Lines name the class and the operation,
// e.g. Log::Info("NetManager", "Request(): Route=...") prints "[NetManager] Request(): Route=...".
// Secrets (tokens, passwords, receipts) must never be passed in.
enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

class Log {
  public:
    using Sink = std::function<void(LogLevel, const std::string& line)>;

    static void Debug(std::string_view tag, std::string_view message);
    static void Info(std::string_view tag, std::string_view message);
    static void Warning(std::string_view tag, std::string_view message);
    static void Error(std::string_view tag, std::string_view message);
    static void Write(LogLevel level, std::string_view tag, std::string_view message);

    // Lines below the level are dropped. The client sets it (Info at start; the login scene
    // cuts the device log to errors); while an override holds, SetLevel changes nothing.
    static void SetLevel(LogLevel level);
    static LogLevel Level();
    // A level that wins over SetLevel, so a developer (TOLVARO_LOG_LEVEL:
    // debug|info|warning|error|off, read at start) or a test runner keeps the lines it asked
    // for. An empty override gives the level back to SetLevel.
    static void OverrideLevel(std::optional<LogLevel> level);

    // Replaces the standard-error sink (tests capture lines with it); an empty sink restores it.
    static void SetSink(Sink sink);

    // Counts Error lines since start or the last reset, so tests can assert that bad input was
    // reported.
    static int ErrorCount();
    static void ResetErrorCount();
};

}  // namespace tolvaro
