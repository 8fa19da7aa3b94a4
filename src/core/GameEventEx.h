#pragma once

#include <any>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "core/IEventParam.h"

namespace tolvaro {

// The listeners of one event name, called in the order they registered.
//
// A raise works on the list as it was when the raise began: a listener added during a raise is
// first called by the next raise, and a listener removed during a raise is not called by the
// rest of it (its owner may be gone by then). Raises may nest; entries are only erased once the
// outermost raise of this list has finished, so nothing being called is ever destroyed under it.
class GameEventEx {
  public:
    using Callback = std::function<void(IEventParam*)>;

    // `owner` and `method` identify a member listener (owner object, member function pointer);
    // `token` identifies the registration (its connection), whether member or plain callback.
    void Add(Callback fn, const void* owner, std::any method, uint64_t token);

    // Removes every registration of `owner` whose method `sameMethod` accepts.
    void RemoveMember(const void* owner, const std::function<bool(const std::any&)>& sameMethod);
    void RemoveToken(uint64_t token);
    // Forgets every listener; a raise under way calls none of the remaining ones.
    void Clear();

    // `eventName` only names the event in the log line of a failing listener.
    void Invoke(IEventParam* param, std::string_view eventName);

    // Listeners that would be called by the next raise.
    size_t Count() const;

    bool Raising() const { return _raising > 0; }
    // Marks a list its owner gave up while the list was being raised: the raise frees it.
    void Orphan() { _orphaned = true; }
    bool Orphaned() const { return _orphaned; }

  private:
    struct Entry {
        Callback fn;
        const void* owner = nullptr;
        std::any method;
        uint64_t token = 0;
        bool removed = false;
    };
    void RemoveIf(const std::function<bool(const Entry&)>& match);
    void Compact();

    // Entries live on the heap so that appending during a raise never moves the one being called.
    std::vector<std::unique_ptr<Entry>> _entries;
    int _raising = 0;
    bool _dirty = false;
    bool _orphaned = false;
};

}  // namespace tolvaro
