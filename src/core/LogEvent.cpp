/*
 * Collects the values of one analytics record and turns them into typed or text parameters. The
 * constructor picks the schema, and each Set stores a value only after Field has matched its key
 * and kind against the base fields and that schema. Order and defaults are applied on output:
 * toFirebaseParameters walks the fields, and toDictionaryStringParam builds on its result.
 */
#include "core/LogEvent.h"

#include <array>

#include "engine/Log.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "LogEvent";

const std::array<LogField, 4>& BaseFields() {
    static const std::array<LogField, 4> base = {
        LogField{"islandId", LogFieldType::Int}, LogField{"coins", LogFieldType::Long},
        LogField{"spins", LogFieldType::Int}, LogField{"gems", LogFieldType::Int}};
    return base;
}

bool Numeric(LogFieldType t) {
    return t == LogFieldType::Int || t == LogFieldType::Long;
}

}  // namespace

LogEvent::LogEvent(std::string_view record) : _schema(FindLogRecordSchema(record)) {
    if (!_schema) {
        Log::Error(kTag, "LogEvent(): unknown record " + std::string(record));
        // The schema list must contain "LogEvent", because the other methods use _schema without a
        // null test.
        _schema = FindLogRecordSchema("LogEvent");
    }
}

const LogField* LogEvent::Field(std::string_view key, LogFieldType want) const {
    auto matches = [&](const LogField& f) {
        // Int and Long stand in for each other, but whole numbers and doubles don't: 1.5 for
        // "coins" is refused, and so is an integer for a Double field.
        return f.name == key && (f.type == want || (Numeric(f.type) && Numeric(want)));
    };
    for (const LogField& f : BaseFields()) {
        if (matches(f))
            return &f;
    }
    for (const LogField& f : _schema->fields) {
        if (matches(f))
            return &f;
    }
    Log::Error(kTag, "Set(): " + _schema->record + " has no parameter " + std::string(key) +
                         " of that kind");
    return nullptr;
}

LogEvent& LogEvent::Set(std::string_view key, int64_t value) {
    if (Field(key, LogFieldType::Long))
        _values.insert_or_assign(std::string(key), value);
    // A refused value leaves any earlier one in place, and the chain of calls goes on.
    return *this;
}

LogEvent& LogEvent::Set(std::string_view key, double value) {
    if (Field(key, LogFieldType::Double))
        _values.insert_or_assign(std::string(key), value);
    return *this;
}

LogEvent& LogEvent::Set(std::string_view key, std::string value) {
    if (Field(key, LogFieldType::Text))
        _values.insert_or_assign(std::string(key), std::move(value));
    return *this;
}

void LogEvent::SetBase(int64_t islandId, int64_t coins, int64_t spins, int64_t gems) {
    Set("islandId", islandId).Set("coins", coins).Set("spins", spins).Set("gems", gems);
}

LogEvent::Parameters LogEvent::toFirebaseParameters() const {
    Parameters out;
    // Unset numbers get a zero of their own type; an unset text matches no branch and is skipped.
    // With only coins set to 5, the base part is islandId 0, coins 5, spins 0, gems 0.
    auto add = [&](const LogField& f) {
        auto it = _values.find(f.name);
        if (it != _values.end())
            out.emplace_back(f.name, it->second);
        else if (Numeric(f.type))
            out.emplace_back(f.name, int64_t{0});
        else if (f.type == LogFieldType::Double)
            out.emplace_back(f.name, 0.0);
    };
    for (const LogField& f : BaseFields())
        add(f);
    for (const LogField& f : _schema->fields)
        add(f);
    return out;
}

std::map<std::string, std::string> LogEvent::toDictionaryStringParam() const {
    std::map<std::string, std::string> out;
    for (const auto& [name, value] : toFirebaseParameters()) {
        if (const auto* i = std::get_if<int64_t>(&value))
            out[name] = std::to_string(*i);
        else if (const auto* d = std::get_if<double>(&value))
            out[name] = std::to_string(*d);
        else
            out[name] = std::get<std::string>(value);
    }
    // Only texts can still be absent here, and no base field is a text, so searching the record's
    // own fields is enough.
    for (const LogField& f : _schema->fields) {
        if (f.type == LogFieldType::Text && !out.contains(f.name))
            out[f.name] = "null";
    }
    return out;
}

int64_t LogEvent::Int(std::string_view key) const {
    auto it = _values.find(key);
    if (it == _values.end())
        return 0;
    // A value held as a double or text also gives 0; nothing is converted.
    const auto* i = std::get_if<int64_t>(&it->second);
    return i ? *i : 0;
}

std::optional<std::string> LogEvent::Text(std::string_view key) const {
    auto it = _values.find(key);
    if (it == _values.end())
        return std::nullopt;
    // A number gives nullopt, not its digits.
    const auto* s = std::get_if<std::string>(&it->second);
    return s ? std::optional<std::string>(*s) : std::nullopt;
}

}  // namespace tolvaro
