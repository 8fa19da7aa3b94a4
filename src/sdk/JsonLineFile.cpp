#include "sdk/JsonLineFile.h"

#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>
#include <fstream>

#include "engine/DataFolder.h"
#include "engine/Log.h"

namespace tolvaro::sdk {

std::filesystem::path JsonLineFile::Path() {
    return DataFolder::File("analytics.jsonl");
}

void JsonLineFile::Append(const boost::json::object& line) {
    std::ofstream out(Path(), std::ios::app);
    out << boost::json::serialize(line) << '\n';
    if (!out)
        Log::Error("JsonLineFile", "Append(): cannot write " + Path().string());
}

}  // namespace tolvaro::sdk
