#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace tolvaro {

// A list of listeners invoked in the order they were added. Listeners added or removed while
// it is being invoked take effect from the next invocation.
template <class... Args>
class UIEvent {
  public:
    using Listener = std::function<void(Args...)>;
    using Id = uint64_t;

    Id AddListener(Listener fn) {
        _listeners.push_back({_nextId, std::make_shared<Listener>(std::move(fn))});
        return _nextId++;
    }
    void RemoveListener(Id id) {
        std::erase_if(_listeners, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { _listeners.clear(); }
    size_t ListenerCount() const { return _listeners.size(); }

    void Invoke(Args... args) const {
        auto snapshot = _listeners;
        for (const auto& entry : snapshot)
            (*entry.fn)(args...);
    }

  private:
    struct Entry {
        Id id;
        std::shared_ptr<Listener> fn;
    };
    std::vector<Entry> _listeners;
    Id _nextId = 1;
};

}  // namespace tolvaro
