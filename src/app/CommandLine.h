#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "net/NetManager.h"

namespace tolvaro {

// What the client was started with: its options, and the settings it reads from the environment
// (TOLVARO_LOG_LEVEL, TOLVARO_GATE_HOST, TOLVARO_GATE_ALTERNATE_HOST, TOLVARO_GATE_PORT). An option
// wins over the setting it shares a value with.
struct StartOptions {
    bool help = false;
    bool version = false;
    bool frameReport = false;     // the frames' CPU time printed at exit
    double exitAfterSeconds = 0;  // 0: run until stopped
    std::optional<std::string> gateHost;
    std::optional<int> gatePort;
    std::optional<std::string> devserverState;
    std::optional<std::string> reportFile;  // where the scripted run writes its report
    std::string session = "main";           // the scripted run
    std::optional<LogLevel> logLevel;       // TOLVARO_LOG_LEVEL
    std::optional<std::string> gateHostSetting, gateAlternateHostSetting;
    std::optional<int> gatePortSetting;
};

// A setting's value by name, or null when it is not set (std::getenv in the client).
using Environment = std::function<const char*(const char* name)>;

// The options and settings, or the message that names the option or setting that is wrong and
// why ("--gate-port 99999: out of range, a port is 1 to 65535").
struct ParsedStart {
    std::optional<StartOptions> options;
    std::string error;
};
ParsedStart ParseStart(const std::vector<std::string>& args, const Environment& environment);

// The options and settings, one a line, for --help.
std::string StartUsage();

// The gate the settings and then the options name, over the built-in one. The local server's
// state folder names its own gate port, which a --gate-port still overrides.
void ApplyGate(const StartOptions& options, std::optional<int> stateGatePort,
               NetManager::Settings& net);

}  // namespace tolvaro
