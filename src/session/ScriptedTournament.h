#pragma once

#include <cstdint>
#include <string>

#include "session/ScriptedEventGames.h"

namespace tolvaro::session {

// The tournament as the player meets it: a spin earns the first points and the first place,
// so the icon takes the points and the standings open with the own row pinned below the rows
// in view; the player closes them once the large bar has played. The next spin's points reach
// the first section: the small bar opens its reward, which the player claims once and
// collects. Every wait is bounded and names what never came.
class ScriptedTournament : public ScriptedEventGame {
  public:
    static constexpr int32_t kEvent = 9102;
    static constexpr double kWaitSeconds = 30;
    static constexpr int kMaxSpins = 4;

    std::string Name() const override { return "tournament"; }
    bool Visit(tolvaro::PlayerScene& scene) override;
    bool Finished() const override { return _finished; }

  private:
    enum class Step { Icon, SpinForPlace, Board, SpinForSection, Claim, Collect, Done };

    void Go(Step next, const std::string& what);
    bool TimedOut() const;
    bool Give(const std::string& why);
    // Spins once when the slot is ready; false while waiting for it.
    bool SpinOnce();
    bool LookAtBoard();
    bool PlayReward();

    Step _step = Step::Icon;
    std::string _waitingFor;
    double _since = -1;
    int _spins = 0;
    bool _spinning = false;
    int32_t _pointsBefore = 0;
    int64_t _coinsBefore = 0;
    int32_t _sectionBefore = 0;
    bool _finished = false;
};

}  // namespace tolvaro::session
