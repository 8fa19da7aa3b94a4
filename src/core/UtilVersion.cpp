/*
 * Compares dotted versions by splitting each into a list of numbers and comparing these in order.
 * Parts count as numbers, not text, so "1.10" is above "1.9".
 */
#include "core/Util.h"

#include <charconv>
#include <vector>

#include "engine/Log.h"

namespace tolvaro {
namespace {

// Gives at least one part: an empty text yields a single logged 0, and a trailing dot adds
// another.
std::vector<int64_t> VersionParts(std::string_view version) {
    std::vector<int64_t> parts;
    size_t start = 0;
    while (true) {
        const size_t dot = version.find('.', start);
        const std::string_view part = version.substr(
            start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        int64_t number = 0;
        auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), number);
        // from_chars stops quietly at the first character that does not fit, so the end must be
        // checked too; "3b" would otherwise pass as 3.
        if (part.empty() || error != std::errc() || end != part.data() + part.size()) {
            Log::Error("Util", "compareVersion(): \"" + std::string(version) +
                                   "\" has a part that is not a number: \"" + std::string(part) +
                                   "\"");
            number = 0;
        }
        parts.push_back(number);
        if (dot == std::string_view::npos)
            return parts;
        start = dot + 1;
    }
}

}  // namespace

int Util::compareVersion(std::string_view version1, std::string_view version2) {
    const auto a = VersionParts(version1);
    const auto b = VersionParts(version2);
    // The first difference decides, whatever follows: "1.3" against "1.2.9" stops at 3 > 2 and
    // gives 1.
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] != b[i])
            return a[i] > b[i] ? 1 : -1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

}  // namespace tolvaro
