#pragma once

#include <cstdint>
#include <string>

#include "session/ScriptedEventGames.h"

namespace tolvaro::session {

// The battle pass as the player meets it: the HUD icon opens the reward track, the player
// looks at its rows, claims the first free reward the badges have opened (spinning the slot
// first when none is open yet), and closes the screen to return to the slot. Every wait is
// bounded and names what never came.
class ScriptedBattlePass : public ScriptedEventGame {
  public:
    static constexpr int32_t kEvent = 9101;
    static constexpr double kWaitSeconds = 20;
    static constexpr int kMaxSpins = 3;

    std::string Name() const override { return "battle pass"; }
    bool Visit(tolvaro::PlayerScene& scene) override;
    bool Finished() const override { return _finished; }

  private:
    enum class Step { Icon, Screen, Claim, Close, Spin, Done };

    void Go(Step next, const std::string& what);
    bool TimedOut() const;
    bool Give(const std::string& why);
    bool TapIcon();
    bool LookAtRows();
    bool SpinForProgress();

    Step _step = Step::Icon;
    std::string _waitingFor;
    double _since = -1;
    int32_t _claimIndex = -1;
    int64_t _coinsBefore = 0;
    int _spins = 0;
    bool _spinning = false;
    bool _finished = false;
};

}  // namespace tolvaro::session
