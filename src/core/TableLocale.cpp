#include "core/TableLocale.h"

namespace tolvaro {

TableLocale TableLocale::Parse(const json::Reader& r) {
    TableLocale row;
    row.id = r.Int32("id");
    row.key = r.String("key");
    row.value = r.String("value");
    return row;
}

}  // namespace tolvaro
