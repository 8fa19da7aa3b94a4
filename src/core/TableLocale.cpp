/*
 * Copies the texts of many rows into one string and rebuilds the rows as views into it. Parse
 * gives rows that only view the reader's document; building a TextTable from them cuts that tie.
 */
#include "core/TableLocale.h"

namespace tolvaro {
namespace {

// Must count exactly what the constructor appends, or the reserved space could run out and the
// string would move away from views already taken.
template <typename Rows>
size_t TextBytes(const Rows& rows) {
    size_t bytes = 0;
    for (const TableLocale& row : rows)
        bytes += row.key.size() + row.value.size();
    return bytes;
}

}  // namespace

TableLocale TableLocale::Parse(const json::Reader& r) {
    TableLocale row;
    row.id = r.Int32("id");
    row.key = r.StringView("key");
    row.value = r.StringView("value");
    return row;
}

TextTable::TextTable(std::initializer_list<TableLocale> rows)
    : TextTable(std::vector<TableLocale>(rows)) {}

TextTable::TextTable(const std::vector<TableLocale>& rows) {
    auto storage = std::make_shared<Storage>();
    // Sized once, so the views taken while it fills stay put.
    storage->texts.reserve(TextBytes(rows));
    storage->rows.reserve(rows.size());
    // Views the appended copy, not the argument: after "ab", the text "c" starts at offset 2.
    auto keep = [&](std::string_view text) {
        const size_t at = storage->texts.size();
        storage->texts.append(text);
        return std::string_view(storage->texts.data() + at, text.size());
    };
    for (const TableLocale& row : rows) {
        const std::string_view key = keep(row.key);
        storage->rows.push_back({row.id, key, keep(row.value)});
    }
    _storage = std::move(storage);
}

const std::vector<TableLocale>& TextTable::Rows() const {
    static const std::vector<TableLocale> none;
    // A default-made table has no storage, so the shared empty vector gives the reference
    // something to bind to.
    return _storage ? _storage->rows : none;
}

}  // namespace tolvaro
