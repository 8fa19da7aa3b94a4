#include "engine/Log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "engine/LogErrorLines.h"

namespace tolvaro {
namespace {

// The level as it was, given back after the test.
class LogTest : public ::testing::Test {
  protected:
    void TearDown() override { Log::OverrideLevel(_level); }
    LogLevel _level = Log::Level();
};

const LogErrorLine* Kept(const std::vector<LogErrorLine>& lines, const std::string& line) {
    auto it = std::ranges::find(lines, line, &LogErrorLine::line);
    return it == lines.end() ? nullptr : &*it;
}

TEST_F(LogTest, ErrorLinesAreKeptForTheReportWhateverTheLevelLetsThrough) {
    ForgetLogErrorLines();
    Log::OverrideLevel(LogLevel::Off);
    Log::Error("LogTest", "a line kept with the level off");
    Log::Error("LogTest", "a line kept with the level off");
    Log::Warning("LogTest", "a warning is not kept");
    const std::vector<LogErrorLine> lines = LogErrorLinesSoFar();
    const LogErrorLine* kept = Kept(lines, "[LogTest] a line kept with the level off");
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->count, 2);
    EXPECT_GE(kept->firstSeconds, 0);
    EXPECT_EQ(Kept(lines, "[LogTest] a warning is not kept"), nullptr);

    // Past the bound only the counts of the lines kept grow.
    for (size_t i = 0; i < kLogErrorLinesKept + 5; ++i)
        Log::Error("LogTest", "line " + std::to_string(i));
    Log::Error("LogTest", "a line kept with the level off");
    const std::vector<LogErrorLine> bounded = LogErrorLinesSoFar();
    EXPECT_EQ(bounded.size(), kLogErrorLinesKept);
    EXPECT_EQ(Kept(bounded, "[LogTest] a line kept with the level off")->count, 3);
    ForgetLogErrorLines();
}

// The device log's lines carry the seconds since start, so a transcript reads against the
// clock.
TEST_F(LogTest, ADeviceLogLineCarriesTheSecondsSinceStart) {
    Log::OverrideLevel(LogLevel::Info);
    char path[] = "/tmp/tolvaro-log-XXXXXX";
    const int file = ::mkstemp(path);
    ASSERT_GE(file, 0);
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(file, STDERR_FILENO);
    Log::Info("LogTest", "the line with its time");
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    ::close(file);
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    ::unlink(path);
    EXPECT_TRUE(std::regex_match(
        text.str(), std::regex(R"(I +\d+\.\d{3} \[LogTest\] the line with its time\n)")))
        << text.str();
}

}  // namespace
}  // namespace tolvaro
