#include "sdk/JsonLineFile.h"

#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>

#include <cerrno>
#include <fstream>

#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "engine/StorageFault.h"

namespace tolvaro::sdk {
namespace {

// The file stays open between lines: opening and closing it for every line cost more than the
// line itself. It is opened again when the data folder moves and after a write that failed.
struct OpenFile {
    std::filesystem::path path;
    std::ofstream out;
};

OpenFile& Held() {
    static OpenFile file;
    return file;
}

}  // namespace

std::filesystem::path JsonLineFile::Path() {
    return DataFolder::File("analytics.jsonl");
}

void JsonLineFile::Append(const boost::json::object& line) {
    errno = 0;
    OpenFile& file = Held();
    std::filesystem::path path = Path();
    if (!file.out.is_open() || file.path != path) {
        file.out.close();
        file.out.clear();
        file.out.open(path, std::ios::app);
        file.path = std::move(path);
    }
    if (file.out.is_open()) {
        // Flushed at once, so that the file is whole for whoever reads it during the run.
        file.out << boost::json::serialize(line) << '\n';
        file.out.flush();
    }
    if (file.out) {
        StorageFault::Cleared();
        return;
    }
    const int error = errno;
    file.out.close();
    file.out.clear();
    // A folder that takes no writes is told once a minute, not once a line.
    if (StorageFault::IsFolderFault(error))
        StorageFault::Report(file.path, error);
    else
        Log::Error("JsonLineFile", "Append(): cannot write " + file.path.string());
}

}  // namespace tolvaro::sdk
