/*
 * Parses JSON through Boost.JSON and reads typed values from it leniently, so that bad data is
 * logged or skipped and ends in an empty result or the caller's default. The As functions convert
 * JSON numbers only; the Read functions also take numbers written as strings. A Reader wraps one
 * object: its typed getters find the key through Present, convert the value and report a mismatch
 * through WrongKind. It points into the parsed tree, so the tree must outlive the Reader and the
 * views and pointers it returns.
 */
#include "engine/Json.h"

#include <boost/json.hpp>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/Log.h"

namespace tolvaro::json {
namespace {

// Static, so a Reader made from something other than an object can keep pointing at it.
const object& EmptyObject() {
    static const object empty;
    return empty;
}

}  // namespace

std::optional<value> Parse(std::string_view text, std::string_view owner) {
    boost::system::error_code ec;
    value v = boost::json::parse(text, ec);
    if (ec) {
        Log::Error(owner, std::string("JSON parse failed: ") + ec.message());
        return std::nullopt;
    }
    return v;
}

// Memory comes from a monotonic resource, which hands out pieces of large blocks and frees them
// all together, sparing a big tree many small allocations. The returned value shares ownership of
// the resource, so it stays alive with the tree; memory given up by editing the tree is not
// reused.
std::optional<value> ParseLarge(std::string_view text, std::string_view owner) {
    boost::system::error_code ec;
    value v = boost::json::parse(
        text, ec, boost::json::make_shared_resource<boost::json::monotonic_resource>());
    if (ec) {
        Log::Error(owner, std::string("JSON parse failed: ") + ec.message());
        return std::nullopt;
    }
    return v;
}

std::string Serialize(const value& v) {
    return boost::json::serialize(v);
}

std::optional<int64_t> AsInt(const value& v) {
    if (const auto* i = v.if_int64())
        return *i;
    // The parser picks uint64 only for numbers too large for int64, but a value built in code may
    // hold a small one. 9223372036854775808 is refused, not wrapped to a negative number.
    if (const auto* u = v.if_uint64()) {
        if (*u <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            return static_cast<int64_t>(*u);
        return std::nullopt;
    }
    // A double counts when it is whole: 3.0 gives 3, and 3.5 gives nothing. The range check comes
    // before the cast, which would be undefined for a value outside int64.
    if (const auto* d = v.if_double()) {
        // 2^63 itself is not representable as int64; stay strictly inside.
        if (std::isfinite(*d) && std::trunc(*d) == *d && *d >= -9.2233720368547748e18 &&
            *d < 9.2233720368547748e18)
            return static_cast<int64_t>(*d);
    }
    return std::nullopt;
}

// Out of range gives nothing instead of a cut-off number: 2147483648 is one past the maximum and
// is refused.
std::optional<int32_t> AsInt32(const value& v) {
    auto n = AsInt(v);
    if (n && *n >= std::numeric_limits<int32_t>::min() && *n <= std::numeric_limits<int32_t>::max())
        return static_cast<int32_t>(*n);
    return std::nullopt;
}

// Integers beyond 2^53 may be rounded to the nearest double.
std::optional<double> AsDouble(const value& v) {
    if (const auto* d = v.if_double())
        return *d;
    if (const auto* i = v.if_int64())
        return static_cast<double>(*i);
    if (const auto* u = v.if_uint64())
        return static_cast<double>(*u);
    return std::nullopt;
}

namespace {

// The whole text must be a number: "1.5x", " 1.5" and "+1.5" are refused. from_chars also
// understands "inf" and "nan", hence the finite check.
std::optional<double> DoubleFromText(std::string_view text) {
    double d = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(d))
        return std::nullopt;
    return d;
}

}  // namespace

std::optional<int64_t> ReadInt(const value& v) {
    const auto* s = v.if_string();
    if (s == nullptr)
        return AsInt(v);
    const std::string_view text(s->data(), s->size());
    // Tried as an integer first, because a double would lose digits: "9007199254740993" would come
    // back as 9007199254740992.
    int64_t n = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (!text.empty() && ec == std::errc() && end == text.data() + text.size())
        return n;
    // "12.0" is a whole count too; "12.5" and "1e30" are not.
    if (auto d = DoubleFromText(text))
        return AsInt(value(*d));
    return std::nullopt;
}

std::optional<int32_t> ReadInt32(const value& v) {
    auto n = ReadInt(v);
    if (n && *n >= std::numeric_limits<int32_t>::min() && *n <= std::numeric_limits<int32_t>::max())
        return static_cast<int32_t>(*n);
    return std::nullopt;
}

// Any string goes through the strict text parser, so "1,5" gives nothing.
std::optional<double> ReadDouble(const value& v) {
    if (const auto* s = v.if_string())
        return DoubleFromText(std::string_view(s->data(), s->size()));
    return AsDouble(v);
}

// A missing node and a JSON null both mean "no record" and pass silently; any other kind that is
// not an object is logged. The result points into the node.
const object* RecordObject(const value* node, std::string_view owner) {
    if (node == nullptr || node->is_null())
        return nullptr;
    if (const object* obj = node->if_object())
        return obj;
    Log::Error(owner, std::string("Parse(): not an object but ") + std::string(KindName(*node)));
    return nullptr;
}

// For objects keyed by number: "42" gives 42, while "42x", an empty key or one beyond 32 bits
// gives nothing. Leading zeros are accepted, so "7" and "07" give the same number.
std::optional<int32_t> ParseIntKey(std::string_view key) {
    int32_t n = 0;
    auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), n);
    if (key.empty() || ec != std::errc() || end != key.data() + key.size())
        return std::nullopt;
    return n;
}

// The names are literals, so the returned view does not depend on the value.
std::string_view KindName(const value& v) {
    switch (v.kind()) {
        case boost::json::kind::null:
            return "null";
        case boost::json::kind::bool_:
            return "bool";
        case boost::json::kind::int64:
            return "int64";
        case boost::json::kind::uint64:
            return "uint64";
        case boost::json::kind::double_:
            return "double";
        case boost::json::kind::string:
            return "string";
        case boost::json::kind::array:
            return "array";
        case boost::json::kind::object:
            return "object";
    }
    return "unknown";
}

// The object pointer is never left null: a wrong kind is logged once here, and every key then
// reads as missing, so the getters need no check of their own.
Reader::Reader(const value& v, std::string_view owner) : _obj(v.if_object()), _owner(owner) {
    if (_obj == nullptr) {
        Log::Error(_owner, std::string("expected an object, found ") + std::string(KindName(v)));
        _obj = &EmptyObject();
    }
}

// True also for a key whose value is null, which the typed getters treat as missing.
bool Reader::Has(std::string_view key) const {
    return _obj->contains(key);
}

bool Reader::IsNull(std::string_view key) const {
    const value* v = _obj->if_contains(key);
    return v != nullptr && v->is_null();
}

const value* Reader::Present(std::string_view key) const {
    // Records hold a handful of keys: a scan of them costs less than a lookup, which hashes
    // the key first. Keys are unique within an object, so the scan finds what a lookup would.
    constexpr size_t kScanned = 16;
    const value* v = nullptr;
    if (_obj->size() <= kScanned) {
        for (const auto& member : *_obj) {
            if (member.key() == key) {
                v = &member.value();
                break;
            }
        }
    } else {
        v = _obj->if_contains(key);
    }
    // A null value counts as missing, so the typed getters fall back for it without logging.
    if (v == nullptr || v->is_null())
        return nullptr;
    return v;
}

// Logs the kind found, not the content: a text that is no number is reported as "found string".
// The getter still has to return its own empty result.
void Reader::WrongKind(std::string_view key, std::string_view wanted, const value& found) const {
    Log::Error(_owner, std::string("key \"") + std::string(key) + "\": expected " +
                           std::string(wanted) + ", found " + std::string(KindName(found)));
}

std::optional<int64_t> Reader::OptInt(std::string_view key) const {
    const value* v = Present(key);
    if (v == nullptr)
        return std::nullopt;
    // Tables read tens of thousands of numbers: the usual kind goes without the conversions.
    if (const int64_t* i = v->if_int64())
        return *i;
    // The slower path takes whole doubles and numeric strings, so 12.0 and "12" both read as 12.
    auto n = ReadInt(*v);
    if (!n)
        WrongKind(key, "an integer", *v);
    return n;
}

// The default covers a missing key, a null and a value of the wrong kind alike; only the last is
// logged. The other getters with a default do the same.
int64_t Reader::Int(std::string_view key, int64_t def) const {
    return OptInt(key).value_or(def);
}

std::optional<int32_t> Reader::OptInt32(std::string_view key) const {
    const value* v = Present(key);
    if (v == nullptr)
        return std::nullopt;
    // An integer outside 32 bits falls through to ReadInt32, which refuses it too: 3000000000 is
    // logged as expected a 32-bit integer, found int64.
    if (const int64_t* i = v->if_int64();
        i && *i >= std::numeric_limits<int32_t>::min() && *i <= std::numeric_limits<int32_t>::max())
        return static_cast<int32_t>(*i);
    auto n = ReadInt32(*v);
    if (!n)
        WrongKind(key, "a 32-bit integer", *v);
    return n;
}

int32_t Reader::Int32(std::string_view key, int32_t def) const {
    return OptInt32(key).value_or(def);
}

std::optional<double> Reader::OptDouble(std::string_view key) const {
    const value* v = Present(key);
    if (v == nullptr)
        return std::nullopt;
    auto d = ReadDouble(*v);
    if (!d)
        WrongKind(key, "a number", *v);
    return d;
}

double Reader::Double(std::string_view key, double def) const {
    return OptDouble(key).value_or(def);
}

std::optional<bool> Reader::OptBool(std::string_view key) const {
    const value* v = Present(key);
    if (v == nullptr)
        return std::nullopt;
    if (const bool* b = v->if_bool())
        return *b;
    // Flags written as numbers are taken when they are exactly 0 or 1, as 1, 1.0 or "1"; 2 and the
    // string "true" are logged as wrong.
    auto n = ReadInt(*v);
    if (n && (*n == 0 || *n == 1))
        return *n == 1;
    WrongKind(key, "a bool", *v);
    return std::nullopt;
}

bool Reader::Bool(std::string_view key, bool def) const {
    return OptBool(key).value_or(def);
}

// Returns a copy that does not depend on the tree. Numbers are not turned into text: 5 under this
// key is logged and gives nothing.
std::optional<std::string> Reader::OptString(std::string_view key) const {
    const value* v = Present(key);
    if (v == nullptr)
        return std::nullopt;
    if (const auto* s = v->if_string())
        return std::string(s->data(), s->size());
    WrongKind(key, "a string", *v);
    return std::nullopt;
}

std::string Reader::String(std::string_view key, std::string def) const {
    auto s = OptString(key);
    return s ? std::move(*s) : std::move(def);
}

// Avoids the copy OptString makes, so the view is valid only while the tree is alive and
// unchanged. A missing key and an empty string look the same here.
std::string_view Reader::StringView(std::string_view key) const {
    const value* v = Present(key);
    if (v == nullptr)
        return {};
    if (const auto* s = v->if_string())
        return std::string_view(s->data(), s->size());
    WrongKind(key, "a string", *v);
    return {};
}

// Null for a missing key, a null or a wrong kind, so callers must check before use; the same holds
// for Array.
const object* Reader::Object(std::string_view key) const {
    const value* v = Present(key);
    if (v == nullptr)
        return nullptr;
    if (const auto* o = v->if_object())
        return o;
    WrongKind(key, "an object", *v);
    return nullptr;
}

const array* Reader::Array(std::string_view key) const {
    const value* v = Present(key);
    if (v == nullptr)
        return nullptr;
    if (const auto* a = v->if_array())
        return a;
    WrongKind(key, "an array", *v);
    return nullptr;
}

// No kind check and no logging: the caller gets the raw value, or null when it is missing or JSON
// null.
const value* Reader::Value(std::string_view key) const {
    return Present(key);
}

}  // namespace tolvaro::json
