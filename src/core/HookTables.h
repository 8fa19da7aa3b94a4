#pragma once

#include <vector>

#include "core/ServiceHooks.h"

namespace tolvaro {

// Every services table of the process. A table registers itself once, from its own source
// file, next to its accessor:
//
//     const HookTables::Registration registered{HookTables::Of<&LogManager::services>()};
//
// so the composition can check every table for unset hooks and a test can empty them all with
// one call. Registering the same accessor twice keeps one entry.
class HookTables {
  public:
    struct Entry {
        HookTable (*list)();
        void (*reset)();
    };

    // The entry of a table reached through `Accessor` (a function returning the table).
    template <auto Accessor>
    static Entry Of() {
        return {&ListOf<Accessor>, &ResetOf<Accessor>};
    }

    struct Registration {
        explicit Registration(Entry entry) { Register(entry); }
    };

    static void Register(Entry entry);
    // Every registered table with its hooks.
    static std::vector<HookTable> List();
    // Empties every registered table, as a fresh process has them.
    static void ResetAll();

  private:
    // One function per table in the whole program, so a second registration is recognised.
    template <auto Accessor>
    static HookTable ListOf() {
        return Accessor().Hooks();
    }
    template <auto Accessor>
    static void ResetOf() {
        Accessor() = {};
    }
};

}  // namespace tolvaro
