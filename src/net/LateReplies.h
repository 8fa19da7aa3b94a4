#pragma once

#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/Log.h"
#include "engine/Timer.h"
#include "net/NetRequestProcessor.h"

namespace tolvaro {

// The state-changing requests whose reply did not come in time after they went out: the
// server may have acted all the same and may still answer. Each waits under what it asks for
// (a wild card's guid, a reward's id, a friend a card goes to) with the processor that still
// listens for its reply, for a bounded time; after that the reply is taken as lost and the same
// request may be sent again, which the server refuses if the first one was made. Main thread
// only.
template <class Key>
class LateReplies {
  public:
    static constexpr double kWindowSeconds = 60;

    // Keeps `request` listening for the reply of `key`'s request (none when the connection
    // itself delivers the late reply); one already waiting under `key` is replaced.
    void Hold(const Key& key, std::unique_ptr<NetRequestProcessor> request) {
        Wait& wait = _waits[key];
        wait.request = std::move(request);
        wait.window = Timer::Delay(kWindowSeconds, [this, key] {
            if (Settle(key))
                Log::Warning("LateReplies", "the request for " + Text(key) +
                                                " had no reply after its time-out; it may be "
                                                "sent again");
        });
    }
    bool Holds(const Key& key) const { return _waits.contains(key); }
    bool Empty() const { return _waits.empty(); }
    // Ends the wait for `key`; true only for the first call while it waited, so a reply is
    // applied once whatever else arrives for the same request.
    bool Settle(const Key& key) {
        auto it = _waits.find(key);
        if (it == _waits.end())
            return false;
        // The processor may be delivering the reply right now; it holds what it is calling.
        _waits.erase(it);
        return true;
    }

  private:
    struct Wait {
        std::unique_ptr<NetRequestProcessor> request;
        TimerHandle window;
    };
    static std::string Text(const Key& key) {
        if constexpr (std::is_arithmetic_v<Key>)
            return std::to_string(key);
        else
            return std::string(key);
    }
    std::map<Key, Wait> _waits;
};

}  // namespace tolvaro
