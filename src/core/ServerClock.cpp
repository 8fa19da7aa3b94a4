#include "core/ServerClock.h"

#include "engine/Time.h"

namespace tolvaro {

int64_t ServerClock::Now() const {
    return _serverTime + (Time::monotonicMs() - _monotonicAtSet);
}

void ServerClock::Set(int64_t serverTime) {
    _serverTime = serverTime;
    _monotonicAtSet = Time::monotonicMs();
}

}  // namespace tolvaro
