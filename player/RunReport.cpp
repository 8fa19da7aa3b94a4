/*
 * Gathers the run's outcomes and the logged error lines into one JSON object and writes it as a
 * single line.
 */
#include "player/RunReport.h"

#include <boost/json.hpp>

#include <fstream>

#include "engine/Log.h"
#include "engine/LogErrorLines.h"
#include "player/SessionView.h"

namespace tolvaro::player {

bool WriteRunReport(const std::string& file, std::string_view name, const ScriptedRun& run,
                    int code, double seconds, const std::string& timeUp) {
    boost::json::array parts;
    for (const PartOutcome& outcome : run.Outcomes())
        parts.push_back(boost::json::object{{"name", outcome.name},
                                            {"finished", outcome.finished},
                                            {"why", outcome.why},
                                            {"note", outcome.note}});
    boost::json::array errors;
    // Holds the errors up to this moment; the one logged below for a failed write comes too late
    // for the report.
    for (const LogErrorLine& error : LogErrorLinesSoFar())
        errors.push_back(boost::json::object{
            {"line", error.line}, {"count", error.count}, {"seconds", error.firstSeconds}});
    // The run's own cause wins over the time-out text, which is used only when the run gives none.
    const boost::json::object report{
        {"run", name},
        {"code", code},
        {"seconds", seconds},
        {"cause", run.Cause().empty() ? timeUp : run.Cause()},
        {"parts", std::move(parts)},
        {"errors", std::move(errors)},
    };
    std::ofstream out(file, std::ios::trunc);
    out << boost::json::serialize(report) << '\n';
    // Closed before the check because the stream buffers: a failed write may show only at the
    // flush. A failed open leaves the stream in a failed state too, so the one test covers both.
    out.close();
    if (!out) {
        Log::Error(kTag, "the run's report cannot be written to " + file);
        return false;
    }
    return true;
}

}  // namespace tolvaro::player
