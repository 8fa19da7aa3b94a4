#pragma once

#include <string>
#include <string_view>

#include "player/ScriptedRun.h"

namespace tolvaro::player {

// Writes what a scripted run came to, for the verdict a script prints whatever the log level
// let through: one JSON object with the run's name, its exit code, its seconds, why it ended
// early ("cause": the run's own, or `timeUp` when its time ran out; empty when neither), each part
// ("name", "finished", "why", "note": how it finished without playing, if so) and each error
// line logged ("line", "count", "seconds": when it first came). False, after a logged error,
// when the file cannot be written.
bool WriteRunReport(const std::string& file, std::string_view name, const ScriptedRun& run,
                    int code, double seconds, const std::string& timeUp);

}  // namespace tolvaro::player
