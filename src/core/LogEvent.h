#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace tolvaro {

// The kinds an analytics parameter can have. Int and Long differ only in the range their
// callers fill; both reach the analytics service as 64-bit integers.
enum class LogFieldType { Int, Long, Double, Text };

struct LogField {
    std::string name;
    LogFieldType type;
};

// One kind of analytics record: its name and its parameters beyond the four base ones.
struct LogRecordSchema {
    std::string record;
    std::vector<LogField> fields;
};

// Every record kind the facade sends, "LogEvent" (the base alone) included.
const std::vector<LogRecordSchema>& LogRecordSchemas();
// The schema of a record kind, or null.
const LogRecordSchema* FindLogRecordSchema(std::string_view record);

// One analytics event's parameters, checked against its record kind: a key the kind doesn't
// have, or a value of the wrong kind, is refused with a logged error. Numbers default to 0;
// a text never set is left out of the parameters.
class LogEvent {
  public:
    using Value = std::variant<int64_t, double, std::string>;
    using Parameters = std::vector<std::pair<std::string, Value>>;

    // An unknown record kind logs an error and yields a record with the base parameters only.
    explicit LogEvent(std::string_view record = "LogEvent");

    LogEvent& Set(std::string_view key, int64_t value);
    LogEvent& Set(std::string_view key, int value) { return Set(key, static_cast<int64_t>(value)); }
    LogEvent& Set(std::string_view key, bool value) { return Set(key, int64_t{value ? 1 : 0}); }
    LogEvent& Set(std::string_view key, double value);
    LogEvent& Set(std::string_view key, std::string value);
    LogEvent& Set(std::string_view key, const char* value) { return Set(key, std::string(value)); }

    // The four base parameters every event carries.
    void SetBase(int64_t islandId, int64_t coins, int64_t spins, int64_t gems);

    const std::string& Record() const { return _schema->record; }
    // Base parameters first, then the record's own, in schema order; unset texts left out.
    Parameters toFirebaseParameters() const;
    // Every parameter as text; an unset text as "null".
    std::map<std::string, std::string> toDictionaryStringParam() const;

    int64_t Int(std::string_view key) const;
    std::optional<std::string> Text(std::string_view key) const;

  private:
    const LogField* Field(std::string_view key, LogFieldType want) const;
    const LogRecordSchema* _schema;
    std::map<std::string, Value, std::less<>> _values;
};

}  // namespace tolvaro
