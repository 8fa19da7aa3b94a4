#include "sdk/JsonLineFile.h"

#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>

#include <cerrno>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/DataFolder.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/StorageFault.h"

namespace tolvaro::sdk {
namespace {

constexpr const char* kFileName = "analytics.jsonl";

struct Line {
    std::filesystem::path path;
    boost::json::object fields;
};

// The file stays open between writes: opening and closing it for every line cost more than
// the line itself. It is opened again when the data folder moves and after a write that failed.
struct Writer {
    std::filesystem::path path;
    std::ofstream out;
    std::vector<Line> waiting;

    // Whatever is still waiting when the process ends is written without a report: the log
    // may be gone by then.
    ~Writer() {
        for (const Line& line : waiting)
            if (Open(line.path))
                out << boost::json::serialize(line.fields) << '\n';
    }

    bool Open(const std::filesystem::path& file) {
        if (out.is_open() && path == file)
            return true;
        out.close();
        out.clear();
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        out.open(file, std::ios::app);
        path = file;
        return out.is_open();
    }

    void Write(const Line& line) {
        errno = 0;
        if (Open(line.path))
            out << boost::json::serialize(line.fields) << '\n';
        if (out && out.flush()) {
            StorageFault::Cleared();
            return;
        }
        const int error = errno;
        out.close();
        out.clear();
        // A folder that takes no writes is told once a minute, not once a line.
        if (StorageFault::IsFolderFault(error))
            StorageFault::Report(line.path, error);
        else
            Log::Error("JsonLineFile", "Append(): cannot write " + line.path.string());
    }
};

Writer& Held() {
    static Writer writer;
    return writer;
}

}  // namespace

std::filesystem::path JsonLineFile::Path() {
    return DataFolder::File(kFileName);
}

void JsonLineFile::Append(boost::json::object line) {
    // The folder as it is named now, without the disk's look at it, and the line as it is:
    // the look and the text wait for the write.
    Held().waiting.push_back({DataFolder::Location() / kFileName, std::move(line)});
    // One call per line, each writing all that waits: a write left behind by an engine reset
    // goes with the next line.
    Engine::Instance().PostNow([] { Flush(); });
}

void JsonLineFile::Flush() {
    Writer& writer = Held();
    if (writer.waiting.empty())
        return;
    std::vector<Line> lines = std::exchange(writer.waiting, {});
    const std::filesystem::path current = DataFolder::Location() / kFileName;
    for (const Line& line : lines)
        if (line.path == current)
            writer.Write(line);
}

}  // namespace tolvaro::sdk
