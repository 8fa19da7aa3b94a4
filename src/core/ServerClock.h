#pragma once

#include <cstdint>

#include "core/Singleton.h"

namespace tolvaro {

// The game server's clock as the client knows it: the time the server last sent, carried on by
// the engine's monotonic clock since then, so a device clock set wrong moves nothing the server
// counts. The login sets it; the connection and the analytics read it. Main thread only.
class ServerClock : public Singleton<ServerClock> {
  public:
    // Server time in ms.
    int64_t Now() const;
    void Set(int64_t serverTime);

  private:
    friend class Singleton<ServerClock>;
    ServerClock() = default;

    int64_t _serverTime = 0;
    int64_t _monotonicAtSet = 0;
};

}  // namespace tolvaro
