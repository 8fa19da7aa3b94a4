#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/ScopedConnection.h"

namespace tolvaro {

// A list of listeners invoked in the order they were added. A listener added while it is being
// invoked runs from the next invocation; one that ends meanwhile (its connection, or
// RemoveAllListeners) is not called again, not even later in the same invocation, so a
// listener whose owner another listener destroyed never reaches it.
template <class... Args>
class UIEvent {
  public:
    using Listener = std::function<void(Args...)>;

    UIEvent() = default;
    // Listeners belong to the widget they were added to, never to a copy of it.
    UIEvent(const UIEvent&) : UIEvent() {}
    UIEvent& operator=(const UIEvent&) { return *this; }

    // A listener for as long as the widget lives: a screen's own buttons.
    void AddListener(Listener fn) { Add(std::move(fn)); }
    // A listener that ends with the returned connection, or with the widget if that goes first.
    [[nodiscard]] ScopedConnection Connect(Listener fn) {
        const uint64_t id = Add(std::move(fn));
        return ScopedConnection(_guard.Guard([this, id] { Remove(id); }));
    }
    void RemoveAllListeners() {
        for (const Entry& e : _listeners)
            e.slot->live = false;
        _listeners.clear();
    }
    size_t ListenerCount() const { return _listeners.size(); }

    void Invoke(Args... args) const {
        auto snapshot = _listeners;
        for (const auto& entry : snapshot)
            if (entry.slot->live)
                entry.slot->fn(args...);
    }

  private:
    struct Slot {
        Listener fn;
        bool live = true;
    };
    struct Entry {
        uint64_t id;
        std::shared_ptr<Slot> slot;
    };
    uint64_t Add(Listener fn) {
        _listeners.push_back({_nextId, std::make_shared<Slot>(Slot{std::move(fn)})});
        return _nextId++;
    }
    void Remove(uint64_t id) {
        std::erase_if(_listeners, [id](const Entry& e) {
            if (e.id != id)
                return false;
            e.slot->live = false;
            return true;
        });
    }

    std::vector<Entry> _listeners;
    uint64_t _nextId = 1;
    // Ends the connections' disconnects when the widget goes.
    CallbackGuard _guard;
};

}  // namespace tolvaro
