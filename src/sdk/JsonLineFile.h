#pragma once

#include <boost/json/fwd.hpp>
#include <filesystem>

namespace tolvaro::sdk {

// The file in the data folder where the analytics, crash-report, push and attribution
// stand-ins write what they were asked, one JSON object a line, so a run can be checked after
// it ends.
class JsonLineFile {
  public:
    static std::filesystem::path Path();
    // Appends one line. It reaches the file between frames (on the main thread, as soon as the
    // frame that logged it ends): a file write costs more than a whole quiet frame. A write
    // that fails is logged and dropped.
    static void Append(boost::json::object line);
    // Writes the lines still waiting now; a reader of the file calls it first. Lines logged
    // for a data folder that is no longer the current one are dropped.
    static void Flush();
};

}  // namespace tolvaro::sdk
