/*
 * Holds the process-wide list of table entries, which List and ResetAll walk in registration order
 * through each entry's function pointers.
 */
#include "core/HookTables.h"

#include <algorithm>

namespace tolvaro {
namespace {

// Filled while the process starts, before any code runs that reads it.
std::vector<HookTables::Entry>& Entries() {
    // Built on first use, so registrations made by static initialisers in other source files find
    // it ready in whatever order those run.
    static std::vector<HookTables::Entry> entries;
    return entries;
}

}  // namespace

void HookTables::Register(Entry entry) {
    auto& entries = Entries();
    const bool known = std::any_of(entries.begin(), entries.end(),
                                   [&](const Entry& e) { return e.list == entry.list; });
    if (!known)
        entries.push_back(entry);
}

std::vector<HookTable> HookTables::List() {
    std::vector<HookTable> tables;
    for (const Entry& entry : Entries())
        tables.push_back(entry.list());
    return tables;
}

void HookTables::ResetAll() {
    for (const Entry& entry : Entries())
        entry.reset();
}

}  // namespace tolvaro
