#pragma once

#include <boost/json/value.hpp>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Json.h"

// Typed reads of reply keys shared by the message classes, on top of json::Reader: absent and
// null give the default, a wrong kind is logged and gives the default.
namespace tolvaro::msg {

// A 32-bit count; a number outside the 32-bit range is logged and reads as `def`.
int Int32(const json::Reader& reader, std::string_view key, int def = 0);

// Arrays read in wire order; a wrong kind of element is logged and skipped. Absent reads empty.
std::vector<int> IntArray(const json::Reader& reader, std::string_view key);
std::vector<std::string> StringArray(const json::Reader& reader, std::string_view key);
std::vector<std::vector<int>> IntArrays(const json::Reader& reader, std::string_view key);

// Elements of an array converted one by one with a record parser; elements it rejects are
// skipped, wire order is kept.
template <class T, class ParseFn>
std::vector<T> RecordArray(const json::Reader& reader, std::string_view key, ParseFn parse) {
    std::vector<T> out;
    if (const json::array* arr = reader.Array(key)) {
        out.reserve(arr->size());
        for (const json::value& element : *arr) {
            if (auto record = parse(element))
                out.push_back(std::move(*record));
        }
    }
    return out;
}

}  // namespace tolvaro::msg
