#pragma once

#include <optional>
#include <string_view>

#include "engine/Log.h"

namespace tolvaro {

// The names a level goes by where a person sets it (TOLVARO_LOG_LEVEL), listed for a message.
inline constexpr std::string_view kLogLevelNames = "debug, info, warning, error, off";

// The level a name gives, in any case ("DEBUG" is debug); none for a name that is not a level.
std::optional<LogLevel> LogLevelNamed(std::string_view name);

}  // namespace tolvaro
