/*
 * Checks that the hook tables and the waiting list agree: a hook is either set or listed as
 * waiting, not both. The first test goes from the tables to the list and the second from the list
 * back to the tables, so a stale or missing entry on either side fails. The last one checks that
 * table names are unique and that a single reset unsets the hooks of all tables.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "app/WaitingHooks.h"
#include "core/HookTables.h"
#include "support/ClientTest.h"

namespace tolvaro {
namespace {

using CompositionTest = testing::ClientTest;

// Both names have to match, since a hook's name need only be unique within its table. Null means
// the hook is not waiting.
const WaitingHook* FindWaiting(const std::string& table, const std::string& hook) {
    const auto& waiting = WaitingHooks();
    auto it = std::find_if(waiting.begin(), waiting.end(), [&](const WaitingHook& w) {
        return table == w.table && hook == w.hook;
    });
    return it == waiting.end() ? nullptr : &*it;
}

TEST_F(CompositionTest, EveryHookOutsideTheWaitingListIsConnected) {
    for (const HookTable& table : HookTables::List()) {
        // Checked first because the loop below sees only what Hooks() lists; a hook left out there
        // could stay unset unnoticed.
        EXPECT_TRUE(table.ListsEveryHook())
            << table.table << " has a hook its Hooks() doesn't list";
        for (const HookTable::Hook& hook : table.hooks)
            if (!hook.set) {
                EXPECT_NE(FindWaiting(table.table, hook.name), nullptr)
                    << table.table << "::" << hook.name << " is unset and not on the waiting list";
            }
    }
}

TEST_F(CompositionTest, TheWaitingListNamesOnlyHooksThatAreStillUnset) {
    // Kept in a local because the search below compares iterators, which must come from one and
    // the same container.
    const auto tables = HookTables::List();
    for (const WaitingHook& waiting : WaitingHooks()) {
        SCOPED_TRACE(std::string(waiting.table) + "::" + waiting.hook);
        EXPECT_FALSE(std::string(waiting.waitsFor).empty());
        auto table = std::find_if(tables.begin(), tables.end(),
                                  [&](const HookTable& t) { return t.table == waiting.table; });
        // An ASSERT, since the iterator is dereferenced right after.
        ASSERT_NE(table, tables.end()) << "no such table";
        auto hook = std::find_if(table->hooks.begin(), table->hooks.end(),
                                 [&](const HookTable::Hook& h) { return h.name == waiting.hook; });
        ASSERT_NE(hook, table->hooks.end()) << "no such hook";
        EXPECT_FALSE(hook->set) << "connected: take it off the waiting list";
    }
}

TEST_F(CompositionTest, EveryTableIsListedOnceAndOneResetEmptiesThemAll) {
    std::set<std::string> names;
    for (const HookTable& table : HookTables::List())
        EXPECT_TRUE(names.insert(table.table).second) << table.table << " is listed twice";
    // These two names also guard against an empty list, which would pass the loop above with
    // nothing checked.
    EXPECT_TRUE(names.contains("HProfileManager")) << "a table registered from its own source";
    EXPECT_TRUE(names.contains("LoginManager")) << "a table registered from the composition";

    HookTables::ResetAll();
    // The list is asked for again, so the flags are read after the reset and not before it.
    for (const HookTable& table : HookTables::List())
        for (const HookTable::Hook& hook : table.hooks)
            EXPECT_FALSE(hook.set) << table.table << "::" << hook.name << " outlives the reset";
}

}  // namespace
}  // namespace tolvaro
