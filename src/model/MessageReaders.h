#pragma once

#include <boost/json/value.hpp>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Json.h"
#include "model/ActivityData.h"
#include "model/Item.h"
#include "model/Reward.h"

// Typed reads of reply keys shared by the message classes, on top of json::Reader: absent and
// null give the default, a wrong kind is logged and gives the default.
namespace tolvaro::msg {

// A 32-bit count; a number outside the 32-bit range is logged and reads as `def`.
int Int32(const json::Reader& reader, std::string_view key, int def = 0);

// A player's total of coins, spins, shields or stars as the server holds it. A total below zero
// is bad input: it is logged and kept as sent, since only the server may correct its count.
int64_t Total(const json::Reader& reader, std::string_view key);
int Total32(const json::Reader& reader, std::string_view key);
// A total the reply may leave out: none when absent, null or of the wrong kind (the 32-bit form
// also when outside its range).
std::optional<int64_t> OptTotal(const json::Reader& reader, std::string_view key);
std::optional<int> OptTotal32(const json::Reader& reader, std::string_view key);

// Arrays read in wire order; a wrong kind of element is logged and skipped. Absent reads empty.
std::vector<int> IntArray(const json::Reader& reader, std::string_view key);
std::vector<std::string> StringArray(const json::Reader& reader, std::string_view key);
std::vector<std::vector<int>> IntArrays(const json::Reader& reader, std::string_view key);
std::vector<int64_t> Int64Array(const json::Reader& reader, std::string_view key);

// An object held unconverted for its consumer; absent when the key is absent, null or no object.
std::optional<json::object> ObjectOrAbsent(const json::Reader& reader, std::string_view key);

// Lists of records in wire order. Plain forms read absent as empty; "WhenSent" forms stay
// absent unless the key holds a value other than null; "WhenNotEmpty" forms stay absent unless
// the key holds an array with at least one element.
std::vector<Item> Items(const json::Reader& reader, std::string_view key);
std::optional<std::vector<Item>> ItemsWhenSent(const json::Reader& reader, std::string_view key);
std::optional<std::vector<Item>> ItemsWhenNotEmpty(const json::Reader& reader,
                                                   std::string_view key);
std::vector<Reward> Rewards(const json::Reader& reader, std::string_view key);
std::optional<std::vector<Reward>> RewardsWhenSent(const json::Reader& reader,
                                                   std::string_view key);
std::optional<std::vector<Reward>> RewardsWhenNotEmpty(const json::Reader& reader,
                                                       std::string_view key);
// "activityInfo": the player's state in one event; absent when the key is absent or null.
std::optional<ActivityData> ActivityInfo(const json::Reader& reader);

// An array of arrays of items, one list per element.
std::vector<std::vector<Item>> ItemLists(const json::Reader& reader, std::string_view key);

// An object keyed by a number written as text, each value an int ("dailyClaimedCounts"); keys
// that are no number and values that are no int are logged and skipped.
std::map<int, int> IntKeyedInts(const json::Reader& reader, std::string_view key);
// An object keyed by text, each value an array of int ("sendInfos").
std::map<std::string, std::vector<int>> IntListsByKey(const json::Reader& reader,
                                                      std::string_view key);

// Writers for request bodies.
json::object SingleKeyBody(std::string_view key, json::value value);
json::value StringOrNull(const std::optional<std::string>& s);
json::array Strings(const std::vector<std::string>& list);
json::array Ints(const std::vector<int>& list);
json::array Int64s(const std::vector<int64_t>& list);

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
