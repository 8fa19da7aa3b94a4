#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "engine/Timer.h"
#include "net/NetRequestProcessor.h"

namespace tolvaro {

// The card trades whose request timed out after it went out: the server may have made the
// trade all the same and may still answer. Each waits under what it trades (a wild card's
// guid, a chest's box) with the processor that still listens for its reply, for a bounded
// time; after that the reply is taken as lost and the same trade may be asked again, which the
// server refuses if the first one was made. Main thread only.
class LateTradeReplies {
  public:
    static constexpr double kWindowSeconds = 60;

    // Keeps `request` listening for the reply of `key`'s trade; a trade already waiting under
    // `key` is replaced.
    void Hold(int64_t key, std::unique_ptr<NetRequestProcessor> request);
    bool Holds(int64_t key) const { return _waits.contains(key); }
    bool Empty() const { return _waits.empty(); }
    // Ends the wait for `key`; true only for the first call while it waited, so a reply is
    // applied once whatever else arrives for the same trade.
    bool Settle(int64_t key);

  private:
    struct Wait {
        std::unique_ptr<NetRequestProcessor> request;
        TimerHandle window;
    };
    std::map<int64_t, Wait> _waits;
};

}  // namespace tolvaro
