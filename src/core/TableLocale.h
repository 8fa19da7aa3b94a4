#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Json.h"

namespace tolvaro {

// A row of the per-language text table ("locale_en", ...): one text under its key. The texts
// are views: a parsed row views its document, a row of a TextTable the table's own buffer (an
// absent number reads as 0, an absent text as empty).
struct TableLocale {
    static constexpr std::string_view CONFIG_NAME = "locale";
    int32_t id = 0;
    std::string_view key;
    std::string_view value;
    // Views the texts of the reader's object: valid while that object lives.
    static TableLocale Parse(const json::Reader& r);
};

// Text rows with the one buffer their texts live in. Made from rows that view texts held
// elsewhere (a document about to go, literals), it copies all their texts into that buffer at
// once; copies of the table share the buffer, so its rows stay valid while any copy lives and a
// copy costs no text.
class TextTable {
  public:
    TextTable() = default;
    TextTable(std::initializer_list<TableLocale> rows);
    TextTable(const std::vector<TableLocale>& rows);

    const std::vector<TableLocale>& Rows() const;

  private:
    struct Storage {
        std::string texts;
        std::vector<TableLocale> rows;
    };
    std::shared_ptr<const Storage> _storage;
};

}  // namespace tolvaro
