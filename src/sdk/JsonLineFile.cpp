#include "sdk/JsonLineFile.h"

#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>

#include <cerrno>
#include <fstream>

#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "engine/StorageFault.h"

namespace tolvaro::sdk {

std::filesystem::path JsonLineFile::Path() {
    return DataFolder::File("analytics.jsonl");
}

void JsonLineFile::Append(const boost::json::object& line) {
    errno = 0;
    std::ofstream out(Path(), std::ios::app);
    if (out.is_open()) {
        out << boost::json::serialize(line) << '\n';
        out.flush();
    }
    if (out) {
        StorageFault::Cleared();
        return;
    }
    // A folder that takes no writes is told once a minute, not once a line.
    if (const int error = errno; StorageFault::IsFolderFault(error))
        StorageFault::Report(Path(), error);
    else
        Log::Error("JsonLineFile", "Append(): cannot write " + Path().string());
}

}  // namespace tolvaro::sdk
