#pragma once

#include <string>
#include <vector>

#include "core/LogManager.h"
#include "support/CapturedLog.h"

namespace tolvaro::testing {

// The errors the client reported through LogManager::logError while this lives, read from the
// device log: before the analytics services are ready that line is the only record of them.
class ReportedErrors {
  public:
    struct Error {
        std::string type, message, customKey;
    };

    std::vector<Error> All() const {
        static const std::string marker = "logError(): ";
        const std::string sep = LogManager::kErrorFieldSeparator;
        std::vector<Error> out;
        for (const std::string& line : _log.lines) {
            const size_t at = line.find(marker);
            if (at == std::string::npos)
                continue;
            const std::string fields = line.substr(at + marker.size());
            const size_t first = fields.find(sep);
            const size_t last = fields.rfind(sep);
            if (first == std::string::npos || last == first) {
                out.push_back({fields, {}, {}});
                continue;
            }
            out.push_back({fields.substr(0, first),
                           fields.substr(first + sep.size(), last - first - sep.size()),
                           fields.substr(last + sep.size())});
        }
        return out;
    }
    // Each error as "type" + `between` + "message".
    std::vector<std::string> TypesAndMessages(const std::string& between) const {
        std::vector<std::string> out;
        for (const Error& e : All())
            out.push_back(e.type + between + e.message);
        return out;
    }

    // Forgets what was written so far.
    void Clear() {
        _log.lines.clear();
        _log.errors.clear();
    }
    // Every line written meanwhile.
    const CapturedLog& Log() const { return _log; }

  private:
    CapturedLog _log;
};

}  // namespace tolvaro::testing
