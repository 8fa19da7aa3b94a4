#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"

namespace tolvaro::testing {

// Collects the log lines written while it lives, whatever level the test process runs at, so a
// test can check that bad input was reported and that nothing private was written.
class CapturedLog {
  public:
    CapturedLog() : _level(Log::Level()) {
        Log::OverrideLevel(LogLevel::Debug);
        Log::SetSink([this](LogLevel level, const std::string& line) {
            lines.push_back(line);
            if (level == LogLevel::Error)
                errors.push_back(line);
        });
    }
    ~CapturedLog() {
        Log::SetSink(nullptr);
        Log::OverrideLevel(_level);
    }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    // The error lines that hold `part`.
    size_t ErrorsWith(std::string_view part) const {
        return static_cast<size_t>(std::count_if(errors.begin(), errors.end(), [&](const auto& l) {
            return l.find(part) != std::string::npos;
        }));
    }
    // Whether any line holds `part`.
    bool Holds(std::string_view part) const {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const auto& l) { return l.find(part) != std::string::npos; });
    }

    std::vector<std::string> lines;
    std::vector<std::string> errors;

  private:
    LogLevel _level;
};

}  // namespace tolvaro::testing
