/*
 * Reads integers and arrays from reply bodies so that bad data costs a single value or element
 * instead of the whole message. Numbers are fetched wide and range-checked before they are
 * narrowed to int. The array readers share one element check and one log helper, and they return
 * an empty vector when the reader yields no array.
 */
#include "net/messages/MessageReaders.h"

#include <boost/json.hpp>
#include <limits>

#include "engine/Log.h"

namespace tolvaro::msg {
namespace {

// Gives nullopt both for a value that is no integer and for one that does not fit, such as
// 2147483648; callers then skip the element.
std::optional<int> ElementInt(const json::value& v) {
    auto n = json::AsInt(v);
    if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*n);
}

void BadElement(const json::Reader& reader, std::string_view key, const json::value& v) {
    Log::Error(reader.Owner(), std::string("element of \"") + std::string(key) + "\" has kind " +
                                   std::string(json::KindName(v)) + ", skipped");
}

}  // namespace

int Int32(const json::Reader& reader, std::string_view key, int def) {
    auto n = reader.OptInt(key);
    if (!n)
        return def;
    // The test must come before the cast: 3000000000 would otherwise typically wrap to
    // -1294967296, whereas here it gives def.
    if (*n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max()) {
        Log::Error(reader.Owner(),
                   std::string("\"") + std::string(key) + "\" is outside the 32-bit range");
        return def;
    }
    return static_cast<int>(*n);
}

// Skipping closes the gap, so positions can shift: [5, 2147483648, 7] gives {5, 7}, with 7 at
// index 1.
std::vector<int> IntArray(const json::Reader& reader, std::string_view key) {
    std::vector<int> out;
    if (const json::array* arr = reader.Array(key)) {
        out.reserve(arr->size());
        for (const json::value& v : *arr) {
            if (auto n = ElementInt(v))
                out.push_back(*n);
            else
                BadElement(reader, key, v);
        }
    }
    return out;
}

std::vector<std::string> StringArray(const json::Reader& reader, std::string_view key) {
    std::vector<std::string> out;
    if (const json::array* arr = reader.Array(key)) {
        out.reserve(arr->size());
        for (const json::value& v : *arr) {
            if (const auto* s = v.if_string())
                out.emplace_back(s->c_str(), s->size());
            else
                BadElement(reader, key, v);
        }
    }
    return out;
}

// A bad row is dropped whole, but a bad number costs only itself and an empty row stays:
// [[1,2],3,[]] gives {{1,2},{}}.
std::vector<std::vector<int>> IntArrays(const json::Reader& reader, std::string_view key) {
    std::vector<std::vector<int>> out;
    if (const json::array* arr = reader.Array(key)) {
        out.reserve(arr->size());
        for (const json::value& inner : *arr) {
            const auto* row = inner.if_array();
            if (!row) {
                BadElement(reader, key, inner);
                continue;
            }
            std::vector<int> values;
            values.reserve(row->size());
            for (const json::value& v : *row) {
                if (auto n = ElementInt(v))
                    values.push_back(*n);
                else
                    BadElement(reader, key, v);
            }
            out.push_back(std::move(values));
        }
    }
    return out;
}

}  // namespace tolvaro::msg
