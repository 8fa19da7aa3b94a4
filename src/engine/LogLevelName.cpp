/*
 * Turns a level's name into its value by comparing it with a small table, ignoring case.
 */
#include "engine/LogLevelName.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace tolvaro {

std::optional<LogLevel> LogLevelNamed(std::string_view name) {
    constexpr std::pair<std::string_view, LogLevel> kLevels[] = {
        {"debug", LogLevel::Debug}, {"info", LogLevel::Info}, {"warning", LogLevel::Warning},
        {"error", LogLevel::Error}, {"off", LogLevel::Off},
    };
    for (const auto& [known, level] : kLevels)
        if (std::ranges::equal(name, known, [](char a, char b) {
                // Only the input is lowered, so table names must be lower case. The cast keeps
                // negative chars out of tolower.
                return std::tolower(static_cast<unsigned char>(a)) == b;
            }))
            return level;
    return std::nullopt;
}

}  // namespace tolvaro
