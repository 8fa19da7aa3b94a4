#pragma once

#include <cstdint>
#include <string>

#include "store/PackCellBase.h"

namespace tolvaro::player {

// The multi-tier pack as the login queue opens it: the player buys the first tier through the
// platform's store stand-in (the server pushes the grant, which the popup presents once and the
// tier finishes), claims the free tier that opened, watches the next tier open and closes the
// popup, which lets the queue go on. True while the popup holds the player.
class ScriptedTierPack {
  public:
    bool Play();
    // True once the popup was closed after both tiers were taken (never when it gave up).
    bool Finished() const { return _finished; }

  private:
    static constexpr int kDone = 100;

    bool Tap(tolvaro::PackCellBase* cell, int next);
    bool Give(const std::string& why);

    int _step = 0;
    bool _aside = false;
    int64_t _coins = 0;
    bool _finished = false;
};

}  // namespace tolvaro::player
