/*
 * Turns the command line and the environment into StartOptions, then lays the gate values over the
 * network settings. ParseStart walks the arguments first and reads the environment afterwards, so
 * a bad option is reported before a bad setting. The small readers return an empty optional with
 * the reason in a string, and the first failure ends parsing with a message and no options.
 * Options and settings are kept in separate fields, and ApplyGate alone decides which of them
 * wins.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/LogLevelName.h"

namespace tolvaro {
namespace {

// Shared by both range failures of ReadPort, so that a number too large for an int and one merely
// above 65535 read the same.
constexpr std::string_view kPortRange = "out of range, a port is 1 to 65535";

// A port, or the reason the text is not one.
std::optional<int> ReadPort(std::string_view text, std::string& why) {
    // The whole text must be the number: "80x" stops before its end and is not a number, while
    // "70000" parses and then fails the range check. A leading plus sign is not accepted.
    int port = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
    // Tested before the general error, because digits that overflow an int are still a number and
    // deserve the range message.
    if (ec == std::errc::result_out_of_range) {
        why = kPortRange;
        return std::nullopt;
    }
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
        why = "not a number";
        return std::nullopt;
    }
    if (port < 1 || port > 65535) {
        why = kPortRange;
        return std::nullopt;
    }
    return port;
}

std::optional<double> ReadSeconds(std::string_view text, std::string& why) {
    double seconds = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    // from_chars also accepts "inf" and "nan", which isfinite turns away; "1e999" overflows and
    // gets this same message.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty() ||
        !std::isfinite(seconds)) {
        why = "not a number of seconds";
        return std::nullopt;
    }
    if (seconds < 0) {
        why = "below zero";
        return std::nullopt;
    }
    return seconds;
}

std::optional<std::string> Setting(const Environment& environment, const char* name) {
    const char* value = environment(name);
    // A variable set to nothing counts as unset, so an empty TOLVARO_GATE_PORT does not fail as a
    // bad port.
    if (value == nullptr || *value == '\0')
        return std::nullopt;
    return std::string(value);
}

ParsedStart Refused(std::string error) {
    return {std::nullopt, std::move(error)};
}

std::string Quoted(std::string_view option, std::string_view value) {
    return std::string(option) + " " + std::string(value);
}

}  // namespace

// Help and version are flags like the others and do not stop the walk: "--help --bogus" is still
// refused. When an option is repeated, the last value stands.
ParsedStart ParseStart(const std::vector<std::string>& args, const Environment& environment) {
    StartOptions options;
    std::string why;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            continue;
        }
        if (arg == "--version") {
            options.version = true;
            continue;
        }
        if (arg == "--frame-report") {
            options.frameReport = true;
            continue;
        }
        constexpr std::string_view kValued[] = {
            "--exit-after-seconds", "--gate-host", "--gate-port",
            "--devserver-state",    "--session",   "--report"};
        // Names are checked before the value is looked for, so an unknown option is called unknown
        // even as the last argument. A name added here also needs its own branch below, since the
        // final else stores whatever is left as the report file.
        if (std::ranges::find(kValued, arg) == std::end(kValued))
            return Refused("unknown option " + arg);
        if (i + 1 >= args.size() || args[i + 1].empty())
            return Refused(arg + ": needs a value");
        // Steps over the value, so the loop does not read it as an option. The text is taken as it
        // stands: "--gate-host --help" makes "--help" the host.
        const std::string& value = args[++i];
        if (arg == "--exit-after-seconds") {
            const std::optional<double> seconds = ReadSeconds(value, why);
            if (!seconds)
                return Refused(Quoted(arg, value) + ": " + why);
            options.exitAfterSeconds = *seconds;
        } else if (arg == "--gate-port") {
            options.gatePort = ReadPort(value, why);
            if (!options.gatePort)
                return Refused(Quoted(arg, value) + ": " + why);
        } else if (arg == "--gate-host") {
            options.gateHost = value;
        } else if (arg == "--devserver-state") {
            options.devserverState = value;
        } else if (arg == "--session") {
            options.session = value;
        } else {
            options.reportFile = value;
        }
    }

    if (std::optional<std::string> level = Setting(environment, "TOLVARO_LOG_LEVEL")) {
        options.logLevel = LogLevelNamed(*level);
        if (!options.logLevel)
            return Refused("TOLVARO_LOG_LEVEL=" + *level + ": not a level, one of " +
                           std::string(kLogLevelNames) + " in any case");
    }
    options.gateHostSetting = Setting(environment, "TOLVARO_GATE_HOST");
    options.gateAlternateHostSetting = Setting(environment, "TOLVARO_GATE_ALTERNATE_HOST");
    if (std::optional<std::string> port = Setting(environment, "TOLVARO_GATE_PORT")) {
        options.gatePortSetting = ReadPort(*port, why);
        if (!options.gatePortSetting)
            return Refused("TOLVARO_GATE_PORT=" + *port + ": " + why);
    }
    return {std::move(options), {}};
}

std::string StartUsage() {
    return "usage: tolvaro [OPTION]...\n"
           "Starts the client headless and plays a scripted run against the game server.\n"
           "\n"
           "  --devserver-state DIR     the local server's state folder: its gate and content "
           "ports\n"
           "  --gate-host HOST          the gate's host (over TOLVARO_GATE_HOST)\n"
           "  --gate-port PORT          the gate's port, 1 to 65535 (over TOLVARO_GATE_PORT and "
           "the state folder's)\n"
           "  --session RUN             the scripted run: main (the default), newbie or "
           "returning\n"
           "  --exit-after-seconds N    ends the run after N seconds; 0 (the default) runs "
           "until it is over\n"
           "  --report FILE             writes the run's report there when it ends (JSON)\n"
           "  --frame-report            prints the CPU time of the frames at exit\n"
           "  -h, --help                prints this and exits\n"
           "  --version                 prints the client's version and exits\n"
           "\n"
           "Settings: TOLVARO_LOG_LEVEL (" +
           std::string(kLogLevelNames) +
           ", in any case), TOLVARO_DATA_DIR, TOLVARO_PACKAGED_DIR, TOLVARO_GATE_HOST,\n"
           "TOLVARO_GATE_ALTERNATE_HOST, TOLVARO_GATE_PORT; the README's table says what each "
           "does.\n";
}

// Later assignments win, and an absent value leaves the one before it. With
// TOLVARO_GATE_PORT=7000, a state folder port of 7100 and --gate-port 7200, the port goes 7000,
// 7100, 7200; without the option it stays at 7100.
void ApplyGate(const StartOptions& options, std::optional<int> stateGatePort,
               NetManager::Settings& net) {
    if (options.gateHostSetting)
        net.GATE_HOST = *options.gateHostSetting;
    if (options.gateAlternateHostSetting)
        net.GATE_ALTERNATE_HOST_ANDROID = net.GATE_ALTERNATE_HOST_IOS =
            *options.gateAlternateHostSetting;
    if (options.gatePortSetting)
        net.GATE_PORT = *options.gatePortSetting;
    if (stateGatePort)
        net.GATE_PORT = *stateGatePort;
    if (options.gateHost)
        net.GATE_HOST = *options.gateHost;
    if (options.gatePort)
        net.GATE_PORT = *options.gatePort;
}

}  // namespace tolvaro
