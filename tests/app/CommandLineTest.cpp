/*
 * Checks how command-line arguments and environment settings turn into start options, and how
 * those options settle the gate the client dials. Each test hands ParseStart an argument list and
 * a lookup built by Settings, so the machine's real environment has no say. A parse gives either
 * options or an error text, and the tables of refusals check both sides. The last test carries the
 * parsed options on through ApplyGate into the network settings.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace tolvaro {
namespace {

// A fixed environment instead of the process's.
Environment Settings(std::map<std::string, std::string> values) {
    // The closure owns the map, so a pointer it returns is good only while the lookup lives. A
    // missing name gives null rather than an empty string, which keeps "unset" apart from "set to
    // nothing".
    return [values = std::move(values)](const char* name) -> const char* {
        auto it = values.find(name);
        return it == values.end() ? nullptr : it->second.c_str();
    };
}

const Environment kNoSettings = Settings({});

TEST(CommandLineTest, HelpAndVersionAreAnsweredNotRefused) {
    for (const char* arg : {"--help", "-h"}) {
        const ParsedStart parsed = ParseStart({arg}, kNoSettings);
        // An ASSERT, because the next line dereferences options; a refusal stops here and prints
        // the parser's own error.
        ASSERT_TRUE(parsed.options) << arg << ": " << parsed.error;
        EXPECT_TRUE(parsed.options->help) << arg;
    }
    const ParsedStart version = ParseStart({"--version"}, kNoSettings);
    ASSERT_TRUE(version.options) << version.error;
    EXPECT_TRUE(version.options->version);
    const ParsedStart frames = ParseStart({"--frame-report", "--session", "newbie"}, kNoSettings);
    ASSERT_TRUE(frames.options) << frames.error;
    EXPECT_TRUE(frames.options->frameReport);
    EXPECT_EQ(frames.options->session, "newbie");
    // The usage names every option it takes.
    for (const char* option :
         {"--devserver-state", "--gate-host", "--gate-port", "--session", "--exit-after-seconds",
          "--report", "--frame-report", "--help", "--version"})
        EXPECT_NE(StartUsage().find(option), std::string::npos) << option;
}

TEST(CommandLineTest, ABadOptionOrValueIsNamedWithWhatIsWrong) {
    // The whole message is compared. 12345678901234 does not fit in 32 bits, yet has to read as
    // out of range and not as "not a number". 80x starts with digits but is refused as a whole,
    // and an empty session name counts as a missing value.
    const struct {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"--gate-port", "99999"}, "--gate-port 99999: out of range, a port is 1 to 65535"},
        {{"--gate-port", "0"}, "--gate-port 0: out of range, a port is 1 to 65535"},
        {{"--gate-port", "12345678901234"},
         "--gate-port 12345678901234: out of range, a port is 1 to 65535"},
        {{"--gate-port", "80x"}, "--gate-port 80x: not a number"},
        {{"--gate-port"}, "--gate-port: needs a value"},
        {{"--exit-after-seconds", "-3"}, "--exit-after-seconds -3: below zero"},
        {{"--exit-after-seconds", "soon"}, "--exit-after-seconds soon: not a number of seconds"},
        {{"--session", ""}, "--session: needs a value"},
        {{"--verbose"}, "unknown option --verbose"},
        {{"--gate-host", "h", "extra"}, "unknown option extra"},
    };
    for (const auto& c : cases) {
        const ParsedStart parsed = ParseStart(c.args, kNoSettings);
        EXPECT_FALSE(parsed.options) << c.error;
        EXPECT_EQ(parsed.error, c.error);
    }
}

TEST(CommandLineTest, TheLogLevelIsReadInAnyCaseAndAnUnknownOneIsRefused) {
    // A nullopt level marks a row to be refused. "inf" is there because it is the start of "info":
    // a prefix must not match.
    const struct {
        const char* value;
        std::optional<LogLevel> level;
    } cases[] = {
        {"debug", LogLevel::Debug},     {"DEBUG", LogLevel::Debug}, {"Info", LogLevel::Info},
        {"WARNING", LogLevel::Warning}, {"error", LogLevel::Error}, {"OFF", LogLevel::Off},
        {"verbose", std::nullopt},      {"inf", std::nullopt},
    };
    for (const auto& c : cases) {
        const ParsedStart parsed = ParseStart({}, Settings({{"TOLVARO_LOG_LEVEL", c.value}}));
        if (c.level) {
            ASSERT_TRUE(parsed.options) << c.value << ": " << parsed.error;
            EXPECT_EQ(parsed.options->logLevel, c.level) << c.value;
        } else {
            EXPECT_FALSE(parsed.options) << c.value;
            EXPECT_EQ(parsed.error, std::string("TOLVARO_LOG_LEVEL=") + c.value +
                                        ": not a level, one of debug, info, warning, error, "
                                        "off in any case");
        }
    }
    // Without the variable the level stays unset instead of taking a default, so the caller can
    // tell that nobody chose one.
    EXPECT_EQ(ParseStart({}, kNoSettings).options->logLevel, std::nullopt);
    // A port from the environment meets the same range as --gate-port, but the message names the
    // variable and joins the value with "=".
    EXPECT_EQ(ParseStart({}, Settings({{"TOLVARO_GATE_PORT", "70000"}})).error,
              "TOLVARO_GATE_PORT=70000: out of range, a port is 1 to 65535");
}

// The gate the client dials, from the built-in one up: the settings, the local server's state
// folder, then the options.
TEST(CommandLineTest, AnOptionWinsOverTheSettingAndTheStateFolder) {
    const Environment settings = Settings({{"TOLVARO_GATE_HOST", "10.0.0.2"},
                                           {"TOLVARO_GATE_PORT", "4000"},
                                           {"TOLVARO_GATE_ALTERNATE_HOST", "alt.local"}});
    const struct {
        std::vector<std::string> args;
        std::optional<int> statePort;
        std::string host;
        int port;
    } cases[] = {
        {{}, std::nullopt, "10.0.0.2", 4000},
        {{}, 5000, "10.0.0.2", 5000},
        {{"--gate-port", "6000"}, 5000, "10.0.0.2", 6000},
        {{"--gate-port", "6000", "--gate-host", "127.0.0.1"}, std::nullopt, "127.0.0.1", 6000},
    };
    for (const auto& c : cases) {
        const ParsedStart parsed = ParseStart(c.args, settings);
        ASSERT_TRUE(parsed.options) << parsed.error;
        // Fresh for each row, so that a value written by the row before cannot pass for this
        // one's.
        NetManager::Settings net;
        ApplyGate(*parsed.options, c.statePort, net);
        EXPECT_EQ(net.GATE_HOST, c.host);
        EXPECT_EQ(net.GATE_PORT, c.port);
        // One alternate-host setting fills the fields of both platforms.
        EXPECT_EQ(net.GATE_ALTERNATE_HOST_ANDROID, "alt.local");
        EXPECT_EQ(net.GATE_ALTERNATE_HOST_IOS, "alt.local");
    }
    // With no option, setting or state port, ApplyGate has to leave the built-in gate alone.
    // Comparing with a default-made Settings keeps this true when the built-in values change.
    NetManager::Settings untouched;
    ApplyGate(*ParseStart({}, kNoSettings).options, std::nullopt, untouched);
    EXPECT_EQ(untouched.GATE_HOST, NetManager::Settings{}.GATE_HOST);
    EXPECT_EQ(untouched.GATE_PORT, NetManager::Settings{}.GATE_PORT);
}

}  // namespace
}  // namespace tolvaro
