/*
 * Turns the keys of a reply's JSON object into typed C++ values and builds small JSON pieces for
 * request bodies. A reader first fetches its key through json::Reader, then adds its own checks on
 * range, sign or element kind. List readers drop a bad element and go on, so a result can be
 * shorter than the array sent and its positions may not match. Nothing is kept between calls:
 * problems show up only in the log and in the value returned.
 */
#include "model/MessageReaders.h"

#include <boost/json.hpp>
#include <limits>

#include "engine/Log.h"

namespace tolvaro::msg {
namespace {

// None covers both a value that is no integer and one too large for int, so callers skip the two
// alike.
std::optional<int> ElementInt(const json::value& v) {
    auto n = json::ReadInt(v);
    // Compared while still 64 bits wide: after the cast, 2147483648 could no longer be told from a
    // valid negative number.
    if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*n);
}

// Only logs; the caller does the skipping by not storing the element. The message gives the kind,
// not the value, so a number outside the int range is reported just as a number.
void BadElement(const json::Reader& reader, std::string_view key, const json::value& v) {
    Log::Error(reader.Owner(), std::string("element of \"") + std::string(key) + "\" has kind " +
                                   std::string(json::KindName(v)) + ", skipped");
}

// Names the list inside its reply, so an error in one record can be traced: owner "Reply" and key
// "items" give "Reply.items".
std::string Owner(const json::Reader& reader, std::string_view key) {
    return std::string(reader.Owner()) + "." + std::string(key);
}

void BadTotal(const json::Reader& reader, std::string_view key, int64_t n) {
    Log::Error(reader.Owner(), std::string("bad input: \"") + std::string(key) + "\" is " +
                                   std::to_string(n) + ", a total below zero; kept as sent");
}

// False for a missing key, a wrong kind and an empty array alike.
bool NonEmptyArray(const json::Reader& reader, std::string_view key) {
    const json::array* arr = reader.Array(key);
    return arr != nullptr && !arr->empty();
}

// The key serves only the log. [4, {}, 6] gives {4, 6}, so callers must not pair the result by
// index with another list.
std::vector<int> IntsOf(const json::Reader& reader, std::string_view key, const json::array& arr) {
    std::vector<int> out;
    out.reserve(arr.size());
    for (const json::value& v : arr) {
        if (auto n = ElementInt(v))
            out.push_back(*n);
        else
            BadElement(reader, key, v);
    }
    return out;
}

}  // namespace

// An unusable number falls back to `def` instead of wrapping: 3000000000 reads as 0 by default,
// not as -1294967296.
int Int32(const json::Reader& reader, std::string_view key, int def) {
    auto n = reader.OptInt(key);
    if (!n)
        return def;
    if (*n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max()) {
        Log::Error(reader.Owner(),
                   std::string("\"") + std::string(key) + "\" is outside the 32-bit range");
        return def;
    }
    return static_cast<int>(*n);
}

// The result can be negative, so callers must not assume a floor of zero. Use OptTotal where a
// missing total must differ from a default one.
int64_t Total(const json::Reader& reader, std::string_view key) {
    const int64_t n = reader.Int(key);
    if (n < 0)
        BadTotal(reader, key, n);
    return n;
}

// A negative total still counts as sent: -5 is logged and returned as -5, not as none.
std::optional<int64_t> OptTotal(const json::Reader& reader, std::string_view key) {
    const std::optional<int64_t> n = reader.OptInt(key);
    if (n && *n < 0)
        BadTotal(reader, key, *n);
    return n;
}

std::optional<int> OptTotal32(const json::Reader& reader, std::string_view key) {
    const std::optional<int64_t> n = OptTotal(reader, key);
    if (!n)
        return std::nullopt;
    // Out of range gives none rather than 0, so a caller can leave its stored total alone instead
    // of emptying it.
    if (*n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max()) {
        Log::Error(reader.Owner(),
                   std::string("\"") + std::string(key) + "\" is outside the 32-bit range");
        return std::nullopt;
    }
    return static_cast<int>(*n);
}

// Int32 settles the range first, so -3000000000 has already become 0 here and is not reported as a
// negative total; -5 is reported and returned.
int Total32(const json::Reader& reader, std::string_view key) {
    const int n = Int32(reader, key);
    if (n < 0)
        BadTotal(reader, key, n);
    return n;
}

std::vector<int> IntArray(const json::Reader& reader, std::string_view key) {
    if (const json::array* arr = reader.Array(key))
        return IntsOf(reader, key, *arr);
    return {};
}

std::vector<std::string> StringArray(const json::Reader& reader, std::string_view key) {
    std::vector<std::string> out;
    if (const json::array* arr = reader.Array(key)) {
        out.reserve(arr->size());
        for (const json::value& v : *arr) {
            // Numbers are not turned into text; they count as bad elements. Copying with the
            // explicit size keeps any zero bytes inside the string.
            if (const auto* s = v.if_string())
                out.emplace_back(s->c_str(), s->size());
            else
                BadElement(reader, key, v);
        }
    }
    return out;
}

std::vector<std::vector<int>> IntArrays(const json::Reader& reader, std::string_view key) {
    std::vector<std::vector<int>> out;
    if (const json::array* arr = reader.Array(key)) {
        out.reserve(arr->size());
        for (const json::value& inner : *arr) {
            const auto* row = inner.if_array();
            // A row of the wrong kind is dropped whole, while a bad number inside a row only
            // shortens that row. [[1, 2], 7, []] gives {{1, 2}, {}}.
            if (!row) {
                BadElement(reader, key, inner);
                continue;
            }
            out.push_back(IntsOf(reader, key, *row));
        }
    }
    return out;
}

std::vector<int64_t> Int64Array(const json::Reader& reader, std::string_view key) {
    std::vector<int64_t> out;
    if (const json::array* arr = reader.Array(key)) {
        out.reserve(arr->size());
        for (const json::value& v : *arr) {
            // Reads without ElementInt, whose int limit would drop values above 2147483647.
            if (auto n = json::ReadInt(v))
                out.push_back(*n);
            else
                BadElement(reader, key, v);
        }
    }
    return out;
}

// Returns a copy, not a pointer into the reader's object. An empty object counts as present.
std::optional<json::object> ObjectOrAbsent(const json::Reader& reader, std::string_view key) {
    if (const json::object* o = reader.Object(key))
        return *o;
    return std::nullopt;
}

std::vector<Item> Items(const json::Reader& reader, std::string_view key) {
    // Kept in a local because the lambda holds it by reference while RecordArray runs through the
    // elements.
    const std::string owner = Owner(reader, key);
    return RecordArray<Item>(reader, key,
                             [&](const json::value& v) { return Item::Parse(v, owner); });
}

std::optional<std::vector<Item>> ItemsWhenSent(const json::Reader& reader, std::string_view key) {
    // Tests for a value, not for an array: an empty array, or a value of the wrong kind, gives a
    // present but empty list.
    if (!reader.Value(key))
        return std::nullopt;
    return Items(reader, key);
}

std::optional<std::vector<Item>> ItemsWhenNotEmpty(const json::Reader& reader,
                                                   std::string_view key) {
    // Looks at the array as sent, not at the parsed result. If Item::Parse rejects every element,
    // the list is present and empty, so callers must still check before taking the first.
    if (!NonEmptyArray(reader, key))
        return std::nullopt;
    return Items(reader, key);
}

std::vector<Reward> Rewards(const json::Reader& reader, std::string_view key) {
    const std::string owner = Owner(reader, key);
    return RecordArray<Reward>(reader, key,
                               [&](const json::value& v) { return Reward::Parse(v, owner); });
}

std::optional<std::vector<Reward>> RewardsWhenSent(const json::Reader& reader,
                                                   std::string_view key) {
    // As with ItemsWhenSent, present does not mean the list holds a reward.
    if (!reader.Value(key))
        return std::nullopt;
    return Rewards(reader, key);
}

std::optional<std::vector<Reward>> RewardsWhenNotEmpty(const json::Reader& reader,
                                                       std::string_view key) {
    // The count is taken before parsing, so rejected rewards can still leave an empty list here.
    if (!NonEmptyArray(reader, key))
        return std::nullopt;
    return Rewards(reader, key);
}

std::optional<ActivityData> ActivityInfo(const json::Reader& reader) {
    if (const json::value* v = reader.Value("activityInfo"))
        return ActivityData::Parse(*v);
    return std::nullopt;
}

std::vector<std::vector<Item>> ItemLists(const json::Reader& reader, std::string_view key) {
    std::vector<std::vector<Item>> out;
    const json::array* arr = reader.Array(key);
    if (arr == nullptr)
        return out;
    const std::string owner = Owner(reader, key);
    out.reserve(arr->size());
    for (const json::value& inner : *arr) {
        // A null keeps its place as an empty list, whereas another wrong kind is dropped and moves
        // later lists up: [null, 5, []] gives two lists, not three.
        if (inner.is_null()) {
            out.emplace_back();
            continue;
        }
        if (!inner.is_array()) {
            BadElement(reader, key, inner);
            continue;
        }
        // ParseItems may give none; an empty list stands in, so an inner array takes up one place
        // whatever it holds.
        out.push_back(ParseItems(&inner.get_array(), owner).value_or(std::vector<Item>{}));
    }
    return out;
}

std::map<int, int> IntKeyedInts(const json::Reader& reader, std::string_view key) {
    std::map<int, int> out;
    if (const json::object* obj = reader.Object(key)) {
        for (const auto& kv : *obj) {
            auto k = json::ParseIntKey(kv.key());
            auto n = ElementInt(kv.value());
            // Both halves must be readable for the pair to be stored. The log names the kind of
            // the value even when the key was the bad half. The map sorts by number, so "10" sent
            // before "2" comes out after it.
            if (k && n)
                out[*k] = *n;
            else
                BadElement(reader, key, kv.value());
        }
    }
    return out;
}

std::map<std::string, std::vector<int>> IntListsByKey(const json::Reader& reader,
                                                      std::string_view key) {
    std::map<std::string, std::vector<int>> out;
    if (const json::object* obj = reader.Object(key)) {
        for (const auto& kv : *obj) {
            // An array whose numbers are all skipped still leaves its key in the map, with an
            // empty list.
            if (const json::array* list = kv.value().if_array())
                out[std::string(kv.key())] = IntsOf(reader, key, *list);
            else
                BadElement(reader, key, kv.value());
        }
    }
    return out;
}

// Key "ids" with the value [1, 2] gives {"ids": [1, 2]}. The value is taken by copy or move and
// then moved into the body.
json::object SingleKeyBody(std::string_view key, json::value value) {
    json::object body;
    body[key] = std::move(value);
    return body;
}

// None becomes a JSON null, so the key stays in the body; an empty string stays a string and is
// not turned into null.
json::value StringOrNull(const std::optional<std::string>& s) {
    if (!s)
        return nullptr;
    return json::value(*s);
}

json::array Strings(const std::vector<std::string>& list) {
    json::array out;
    for (const auto& s : list)
        out.emplace_back(s);
    return out;
}

json::array Ints(const std::vector<int>& list) {
    json::array out;
    for (int n : list)
        out.emplace_back(n);
    return out;
}

// Values go out as 64-bit JSON integers, with no narrowing on the way.
json::array Int64s(const std::vector<int64_t>& list) {
    json::array out;
    for (int64_t n : list)
        out.emplace_back(n);
    return out;
}

}  // namespace tolvaro::msg
