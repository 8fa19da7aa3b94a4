#pragma once

#include <cstdint>
#include <string>

namespace tolvaro {

// The first-purchase offer's countdown: a 24-hour cycle counted from the first moment the
// player saw the offer, kept per player under "firstChageStartTime" so that it keeps its phase
// across logins. Seconds are the server's clock, so a device clock set back or forward moves
// nothing; a start that lies ahead of the clock (the server's time was corrected) still gives
// a value within the cycle.
struct FirstChargeCountdown {
    static constexpr int64_t kTotalTime = 86400;

    // Seconds left of the cycle at `now` for a cycle that began at `start`: 1 to kTotalTime.
    static int64_t SecondsLeft(int64_t now, int64_t start);

    int64_t expireTime = kTotalTime;

    // Reads the stored start (storing now on the first sight) and sets the seconds left.
    void Start();
    // The text to show now ("23:59:59"), then one second less; a cycle that ran out starts a
    // full day again.
    std::string Tick();
};

}  // namespace tolvaro
