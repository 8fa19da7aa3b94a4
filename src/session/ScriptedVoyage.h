#pragma once

#include <cstdint>
#include <string>

#include "engine/ScopedConnection.h"
#include "engine/Timer.h"
#include "session/ScriptedEventGames.h"

namespace tolvaro::session {

// The voyage treasure as the player meets it: the event's entrance takes the player through
// its loading screen into the voyage; there the player opens cups until the clown comes, pays to
// revive, opens the revived stage's cup, and gives up on the next stage with the bank; back on the
// island the pay-out popup is collected and the bank must reach the purse exactly once. The voyage
// has no player scene under it, so the part drives itself on a timer of its own while it
// shows. Every wait is bounded and names what never came.
class ScriptedVoyage : public ScriptedEventGame {
  public:
    static constexpr double kWaitSeconds = 30;
    static constexpr double kTickSeconds = 0.1;
    static constexpr double kLookSeconds = 0.6;
    // Cups the player opens before giving up (the clown's stage counts once revived).
    static constexpr int kCupsToOpen = 2;

    std::string Name() const override { return "voyage treasure"; }
    bool Visit(tolvaro::PlayerScene& scene) override;
    bool Finished() const override { return _finished; }

  private:
    enum class Step { Enter, Loading, Play, Leaving, PayOut, Done };

    void Tick();
    void Play();
    void Go(Step next, const std::string& what);
    bool Waited() const;
    bool Looked() const;
    void Give(const std::string& why);
    bool PayOut();

    Step _step = Step::Enter;
    std::string _waitingFor;
    double _since = 0;
    int _cupsOpened = 0;
    bool _clownMet = false;
    bool _revived = false;
    bool _gaveUp = false;
    bool _voyageOver = false;
    bool _collected = false;
    int64_t _coinsBefore = 0;
    int32_t _spinsBefore = 0;
    int64_t _bankCoins = 0;
    int32_t _bankSpins = 0;
    bool _finished = false;
    tolvaro::TimerHandle _timer;
    tolvaro::ScopedConnection _overListener;
};

}  // namespace tolvaro::session
