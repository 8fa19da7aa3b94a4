#pragma once

#include <cstdint>

namespace tolvaro {

// Guids of pieces made by a merge: the server time in milliseconds times 100, and never one
// that was handed out before, so that two merges within a millisecond, or after the server
// clock was set back, still make distinct pieces. Pieces of one merge get consecutive guids.
class MergeGuidGenerator {
  public:
    // The next guid at this server time.
    int64_t Next(int64_t serverTimeMs);
    // Guids up to `guid` count as handed out (the pieces already on the board at login).
    void Reserve(int64_t guid);

  private:
    int64_t _last = 0;
};

}  // namespace tolvaro
