#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tolvaro {

// The hooks of one services table by name, each with whether something filled it. Every
// table lists its own hooks in `Hooks()`, so the client's composition can be checked for
// seams nobody connected.
struct HookTable {
    struct Hook {
        std::string name;
        bool set = false;
    };

    std::string table;
    std::vector<Hook> hooks;
    // The table's size in bytes: a hook added to the table but left out of its list shows up
    // as a size that the listed hooks don't account for.
    size_t tableBytes = 0;

    template <class Table>
    static HookTable Of(std::string name, const Table&) {
        return HookTable{std::move(name), {}, sizeof(Table)};
    }

    template <class Signature>
    HookTable& Add(std::string name, const std::function<Signature>& hook) {
        hooks.push_back({std::move(name), static_cast<bool>(hook)});
        return *this;
    }

    // Every member of the table is one listed hook (every std::function has one size).
    bool ListsEveryHook() const {
        return hooks.size() * sizeof(std::function<void()>) == tableBytes;
    }
};

}  // namespace tolvaro
