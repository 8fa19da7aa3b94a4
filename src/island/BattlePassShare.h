#pragma once

#include <cstdint>
#include <functional>

#include "engine/ScopedConnection.h"

namespace tolvaro {

// The battle pass counts the player's shares. While a pass runs, a share is first told to the
// server, which answers with the pass's new record; the share itself goes ahead however the
// server answers, or when it stays silent. The record is taken by a service that outlives the
// screen that asked, also when it comes after the time-out.
class BattlePassShare {
  public:
    // How long the server has to answer before the share goes ahead without it.
    static constexpr double kTimeout = 10.0;

    BattlePassShare() = default;
    // `then` of a request in flight never runs; its record is still taken.
    ~BattlePassShare() = default;
    BattlePassShare(const BattlePassShare&) = delete;
    BattlePassShare& operator=(const BattlePassShare&) = delete;

    // Runs `then` once: at once without a running pass, else after the server's answer.
    // While one is in flight a second call is ignored.
    void Begin(std::function<void()> then);
    bool InFlight() const { return _asked; }
    // Forgets the request in flight; its `then` never runs.
    void Release();

  private:
    // Counts the asks; an answer runs `then` only for the latest ask not released.
    uint64_t _ask = 0;
    bool _asked = false;
    CallbackGuard _guard;
};

}  // namespace tolvaro
