#pragma once

#include <boost/json/fwd.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tolvaro::json {

using boost::json::array;
using boost::json::object;
using boost::json::value;

// Parses a JSON document; on malformed text logs "[owner] ..." with the parser's message and
// returns nullopt. Never throws.
std::optional<value> Parse(std::string_view text, std::string_view owner);

// For big documents (configuration tables): the value and everything in it live in one
// monotonic arena that is freed with the value, which parses markedly faster.
std::optional<value> ParseLarge(std::string_view text, std::string_view owner);

// Compact JSON text; object keys keep their insertion order.
std::string Serialize(const value& v);

// The number as a whole count: int64, uint64 within range, or a double with no fraction.
std::optional<int64_t> AsInt(const value& v);
std::optional<double> AsDouble(const value& v);
// AsInt within the 32-bit range.
std::optional<int32_t> AsInt32(const value& v);

// Numbers from outside input: as the As... functions, and also a string that spells a number
// ("310", "-2", "2.5"), since some servers and tables send numbers as text. A string that spells
// none, or spells it with anything around it (" 1", "1x"), gives nullopt.
std::optional<int64_t> ReadInt(const value& v);
std::optional<int32_t> ReadInt32(const value& v);
std::optional<double> ReadDouble(const value& v);

// Reads the keys of one object from outside input (server, tables, cache). Absent and null
// yield the default silently; numbers sent as text read as their value (ReadInt); a value of
// the wrong kind is logged with the owner, the key and the kind found, and yields the default
// too. Nothing here throws.
class Reader {
  public:
    Reader(const object& obj, std::string_view owner) : _obj(&obj), _owner(owner) {}
    // A reader over a value that should be an object; anything else reads as empty (and is logged).
    Reader(const value& v, std::string_view owner);
    // The reader points into the object it reads, so it must not be given one that dies at
    // the end of the statement: keep the object in a named variable first.
    Reader(const object&&, std::string_view) = delete;
    Reader(const value&&, std::string_view) = delete;

    bool Has(std::string_view key) const;
    bool IsNull(std::string_view key) const;

    int64_t Int(std::string_view key, int64_t def = 0) const;
    std::optional<int64_t> OptInt(std::string_view key) const;
    // A 32-bit count or id: a value outside the 32-bit range is logged and yields the default.
    int32_t Int32(std::string_view key, int32_t def = 0) const;
    std::optional<int32_t> OptInt32(std::string_view key) const;
    double Double(std::string_view key, double def = 0) const;
    std::optional<double> OptDouble(std::string_view key) const;
    // Accepts true/false and the counts 0/1 that some replies send for flags.
    bool Bool(std::string_view key, bool def = false) const;
    std::optional<bool> OptBool(std::string_view key) const;
    std::string String(std::string_view key, std::string def = {}) const;
    std::optional<std::string> OptString(std::string_view key) const;
    // The text without a copy: it views the object's string, valid while the object lives.
    std::string_view StringView(std::string_view key) const;
    const object* Object(std::string_view key) const;
    const array* Array(std::string_view key) const;
    const value* Value(std::string_view key) const;

    const object& Raw() const { return *_obj; }
    std::string_view Owner() const { return _owner; }

  private:
    const value* Present(std::string_view key) const;  // null when absent or JSON null
    void WrongKind(std::string_view key, std::string_view wanted, const value& found) const;

    const object* _obj;
    std::string _owner;
};

// The object behind a record's node from outside input: null for an absent or JSON-null node,
// and for a node of any other kind, which is logged with the owner.
const object* RecordObject(const value* node, std::string_view owner);

// An object key that stands for a number ("pets": {"1": ...}): decimal digits with an optional
// minus sign within 32 bits; nullopt for anything else ("12a", "", " 1").
std::optional<int32_t> ParseIntKey(std::string_view key);

// Name of a value's kind for log lines ("string", "int64", ...).
std::string_view KindName(const value& v);

}  // namespace tolvaro::json
