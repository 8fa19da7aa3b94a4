/*
 * Keeps one event's listeners in a vector that Add appends to and Invoke walks by index. Removal
 * has two steps: the remove methods flag entries through RemoveIf, and Compact erases the flagged
 * ones when no raise is running. The raise counter and the dirty flag tie these together, so
 * whichever finishes last, a removal or the outermost raise, does the erasing.
 */
#include "core/GameEventEx.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/Log.h"

namespace tolvaro {

void GameEventEx::Add(Callback fn, const void* owner, std::any method, uint64_t token) {
    auto entry = std::make_unique<Entry>();
    entry->fn = std::move(fn);
    entry->owner = owner;
    entry->method = std::move(method);
    entry->token = token;
    _entries.push_back(std::move(entry));
}

void GameEventEx::RemoveMember(const void* owner,
                               const std::function<bool(const std::any&)>& sameMethod) {
    RemoveIf([&](const Entry& e) { return e.owner == owner && sameMethod(e.method); });
}

// Token 0 matches nothing, so entries added with it stay until another removal takes them.
void GameEventEx::RemoveToken(uint64_t token) {
    RemoveIf([token](const Entry& e) { return token != 0 && e.token == token; });
}

void GameEventEx::Clear() {
    RemoveIf([](const Entry&) { return true; });
}

void GameEventEx::RemoveIf(const std::function<bool(const Entry&)>& match) {
    for (auto& e : _entries) {
        if (!e->removed && match(*e)) {
            e->removed = true;
            _dirty = true;
        }
    }
    // Erasing here during a raise would shift the entries under Invoke's index: with three
    // listeners and index 1, losing entry 0 would skip one listener and then read past the end.
    if (_raising == 0)
        Compact();
}

void GameEventEx::Compact() {
    if (!_dirty)
        return;
    std::erase_if(_entries, [](const std::unique_ptr<Entry>& e) { return e->removed; });
    _dirty = false;
}

void GameEventEx::Invoke(IEventParam* param, std::string_view eventName) {
    // Fixed before any call; the vector can only grow while raising, so each index below it stays
    // valid.
    const size_t count = _entries.size();
    ++_raising;
    for (size_t i = 0; i < count; ++i) {
        Entry& e = *_entries[i];
        if (e.removed)
            continue;
        // One failing listener must not silence the others, nor leave the list marked as raising.
        try {
            e.fn(param);
        } catch (const std::exception& ex) {
            Log::Error("EventManager", "TriggerEvent(): a listener of " + std::string(eventName) +
                                           " failed: " + ex.what());
        } catch (...) {
            Log::Error("EventManager",
                       "TriggerEvent(): a listener of " + std::string(eventName) + " failed");
        }
    }
    // A nested raise takes the counter 1, 2, 1, 0, and only the step to 0 compacts.
    if (--_raising == 0)
        Compact();
}

size_t GameEventEx::Count() const {
    return static_cast<size_t>(
        std::count_if(_entries.begin(), _entries.end(), [](const auto& e) { return !e->removed; }));
}

}  // namespace tolvaro
