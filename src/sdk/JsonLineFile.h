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
    // Appends one line; a write that fails is logged and dropped.
    static void Append(const boost::json::object& line);
};

}  // namespace tolvaro::sdk
