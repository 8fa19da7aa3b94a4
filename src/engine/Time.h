#pragma once

#include <cstdint>

namespace tolvaro {

// The engine's clocks. Game code reads time only from here, never from the system, so that
// tests drive every clock through Engine::Step.
class Time {
  public:
    // Seconds of engine time since the engine started (or was reset).
    static double time();
    // Length of the current frame in seconds.
    static double deltaTime();
    // Length of one fixed step in seconds (0.02 unless set).
    static double fixedDeltaTime();
    static void setFixedDeltaTime(double seconds);
    // Seconds since start, the same clock as time(): the engine does not scale time.
    static double realtimeSinceStartup();
    // Whole milliseconds of the monotonic engine clock, 64-bit so long sessions keep precision.
    static int64_t monotonicMs();
    // Milliseconds since 1970-01-01 UTC as the engine sees them.
    static int64_t nowMs();
    // Frames completed since start.
    static int64_t frameCount();
};

}  // namespace tolvaro
