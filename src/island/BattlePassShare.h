#pragma once

#include <functional>
#include <memory>

#include "engine/ScopedConnection.h"

namespace tolvaro {

class NetRequestProcessor;

// The battle pass counts the player's shares. While a pass runs, a share is first told to the
// server, which answers with the pass's new record; the share itself goes ahead however the
// server answers, or when it stays silent.
class BattlePassShare {
  public:
    // How long the server has to answer before the share goes ahead without it.
    static constexpr double kTimeout = 10.0;

    BattlePassShare();
    ~BattlePassShare();  // a request in flight is dropped, and its `then` never runs
    BattlePassShare(const BattlePassShare&) = delete;
    BattlePassShare& operator=(const BattlePassShare&) = delete;

    // Runs `then` once: at once without a running pass, else after the server's answer.
    // While one is in flight a second call is ignored.
    void Begin(std::function<void()> then);
    bool InFlight() const { return _inFlight; }
    // Drops the request in flight; its `then` never runs.
    void Release();

  private:
    std::unique_ptr<NetRequestProcessor> _processor;
    std::function<void()> _then;
    bool _inFlight = false;
    CallbackGuard _guard;
};

}  // namespace tolvaro
